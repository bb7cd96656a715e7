// The audio layer in one include: clips, sources, the listener and the mixer.
#pragma once

#include "engine/audio/clip.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
