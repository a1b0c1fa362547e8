/*
 * Builds a draw list from the engine and has the offscreen renderer write it to file.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/Render.h"

namespace dalawa::rt {

bool HeadlessBackend::screenshot(Engine& engine, const std::string& file, std::string& error) {
    return renderOffscreen(buildDrawList(engine), file, error);
}

}  // namespace dalawa::rt
