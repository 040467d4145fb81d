// A small screen made of the engine's own nodes, shown when no game screen
// is asked for, so the automation interface can be exercised.
#pragma once

#include <memory>

#include "engine/core/node.h"

std::unique_ptr<eng::Node> make_demo_screen();
