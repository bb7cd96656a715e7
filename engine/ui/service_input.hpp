// The input service and the renderer's screen as an InputSource: touches (the mouse is finger 0,
// origin bottom-left), typed text and editing keys from engine/input, the screen size from
// engine/render.
#pragma once

#include "engine/ui/input_feed.hpp"

namespace engine::ui {

InputSource& service_input();

}  // namespace engine::ui
