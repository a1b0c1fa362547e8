// What a controller finds by tag in its scene when it runs, beside its own fields: the activity
// frame's end panel (tag "Next") and feedback panel (tag "FeedbackManager"). `dalawa validate` checks
// each scene file for the tags its components need, so a scene without them is reported ahead of time
// (at run time the controller logs the absence and stays safe).
#pragma once

#include <string>
#include <vector>

namespace dalawa {

class NeedsTaggedObjects {
public:
    virtual ~NeedsTaggedObjects() = default;
    // The tags the component looks for when it runs in a scene of one of these names (the build-list
    // names of its scene file; empty when the build list names none).
    virtual std::vector<std::string> tagsNeeded(const std::vector<std::string>& sceneNames) const = 0;
};

// Every activity that ends through ActivityEnd needs the end panel.
class NeedsEndPanel : public NeedsTaggedObjects {
public:
    std::vector<std::string> tagsNeeded(const std::vector<std::string>&) const override { return {"Next"}; }
};

}  // namespace dalawa
