#pragma once

#include "ModeSelector.h"

// The four mode selectors of the main control panel. Each hands the shared design its own table.

// "Comp Mode": six compressor models.
class Combo_Comp : public ModeSelector
{
public:
    explicit Combo_Comp (KQ_Plugin_Template& processor);
    static const ModeSelectorTable values;
};

// "Preamp Spice": six colour stages.
class Combo_Drive : public ModeSelector
{
public:
    explicit Combo_Drive (KQ_Plugin_Template& processor);
    static const ModeSelectorTable values;
};

// "Analog Flavor": nine flavours; the chosen flavour reaches the audio path at once.
class Combo_Analog : public ModeSelector
{
public:
    explicit Combo_Analog (KQ_Plugin_Template& processor);
    static const ModeSelectorTable values;
};

// "Glue Magic": four glue characters.
class Combo_Glue : public ModeSelector
{
public:
    explicit Combo_Glue (KQ_Plugin_Template& processor);
    static const ModeSelectorTable values;
};
