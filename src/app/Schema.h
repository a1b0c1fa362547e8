// The JSON Schema of content pack files, generated from the registry of component and record types,
// so that an editor can check a file while it is typed. docs/content.schema.json holds its output.
#pragma once

#include <ostream>
#include <string>

#include "platform/Reflect.h"

namespace dalawa::app {

// A JSON Schema (draft 2020-12) that accepts any file of a pack; $defs holds one definition per file
// kind (buildList, settings, scene, resource, record) and per component, record and plain value type.
rt::Json contentSchema();

// Prints contentSchema() exactly as docs/content.schema.json ships it (`dalawa schema`); returns 0.
int runSchema(std::ostream& out);

// The Markdown reference of the component and record types and their fields, made from a content
// schema; docs/content-format.md carries it between its type-reference markers.
std::string typeReference(const rt::Json& schema);

}  // namespace dalawa::app
