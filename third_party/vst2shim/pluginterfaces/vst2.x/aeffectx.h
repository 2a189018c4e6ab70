// Extended VST2 interface: fst declares everything in one header (see aeffect.h).
#pragma once
#include "aeffect.h"
