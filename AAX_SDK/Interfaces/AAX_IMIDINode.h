// A MIDI node of an algorithm's context. This plug-in takes and produces no MIDI, so the node is only named.
#pragma once

#include "AAX.h"

class AAX_IMIDINode;
