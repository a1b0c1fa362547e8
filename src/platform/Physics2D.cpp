#include "platform/Physics2D.h"
namespace dalawa::rt {
Physics2D::Physics2D(Engine& e) : engine_(e) {}
void Physics2D::fixedStep() {}
}  // namespace dalawa::rt
