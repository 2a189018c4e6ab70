#include "ModeSelectors.h"

#include "core/ParameterLayout.h"

// Buttons, modes and stacking are numbered from 1. Times in milliseconds.
const ModeSelectorTable Combo_Comp::values{ParamIds::compMode,
                                           6,
                                           0,
                                           {51, 52, 53, 54, 55, 56},
                                           80,
                                           105,
                                           130,
                                           76,
                                           {50, 100, 150, 200, 250, 300},
                                           {47, 95, 142, 190, 237, 285},
                                           6,
                                           {1, 2, 3, 6, 5, 4}};

const ModeSelectorTable Combo_Drive::values{ParamIds::preampSpice,
                                            6,
                                            1,
                                            {57, 58, 59, 62, 60, 61},
                                            86,
                                            111,
                                            136,
                                            77,
                                            {50, 100, 150, 200, 250, 300},
                                            {47, 95, 142, 190, 237, 285},
                                            6,
                                            {1, 2, 3, 4, 6, 5}};

const ModeSelectorTable Combo_Analog::values{ParamIds::analogFlavor,
                                             9,
                                             2,
                                             {63, 69, 64, 65, 66, 67, 71, 70, 68},
                                             92,
                                             117,
                                             142,
                                             78,
                                             {20, 40, 60, 80, 130, 180, 240, 260, 230},
                                             {33, 66, 99, 133, 166, 232, 266, 299, 199},
                                             7,
                                             {7, 6, 5, 3, 4, 8, 9, 2, 1},
                                             true};

const ModeSelectorTable Combo_Glue::values{ParamIds::glueMagic,
                                           4,
                                           3,
                                           {72, 74, 73, 75},
                                           101,
                                           126,
                                           151,
                                           79,
                                           {80, 140, 200, 260},
                                           {76, 133, 190, 247},
                                           4,
                                           {1, 2, 3, 4}};

Combo_Comp::Combo_Comp (KQ_Plugin_Template& p)
    : ModeSelector (p, values)
{
}

Combo_Drive::Combo_Drive (KQ_Plugin_Template& p)
    : ModeSelector (p, values)
{
}

Combo_Analog::Combo_Analog (KQ_Plugin_Template& p)
    : ModeSelector (p, values)
{
}

Combo_Glue::Combo_Glue (KQ_Plugin_Template& p)
    : ModeSelector (p, values)
{
}
