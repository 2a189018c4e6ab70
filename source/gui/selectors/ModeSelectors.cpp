/*
 * Builds the constant tables of the four mode selectors and gives each selector class a
 * constructor that passes its own table to the shared ModeSelector base. Every table takes its
 * mode count from the size of the manifest's picture list and copies that list into a fixed array
 * through modeImages, so the count and the pictures always agree. The tables are static members,
 * so all instances of one selector read the same data. Beyond the list lengths, the tables differ
 * only in their numbers and pictures.
 */
#include "ModeSelectors.h"

#include "core/ParameterLayout.h"

namespace
{
// The mode button's pictures of a selector, in mode order (the manifest's list).
template <std::size_t modes>
constexpr std::array<PictureA::Name, ModeSelectorTable::maxModes>
modeImages (const std::array<PictureA::Name, modes>& pictures)
{
    // Value-initialised, so the slots past `modes` hold the default picture name; `modes` must not
    // exceed maxModes, because indexing a std::array is unchecked.
    std::array<PictureA::Name, ModeSelectorTable::maxModes> images{};
    for (std::size_t i = 0; i < modes; ++i)
        images[i] = pictures[i];
    // Being constexpr, the copy can be made while the static tables are initialised.
    return images;
}
} // namespace

// Buttons, modes and stacking are numbered from 1. Times in milliseconds.
const ModeSelectorTable Combo_Comp::values{ParamIds::compMode,
                                           (int) ArtManifest::compModePictures.size(),
                                           0,
                                           modeImages (ArtManifest::compModePictures),
                                           PictureA::choiceCompModern,
                                           PictureA::choiceHoverCompModern,
                                           PictureA::choiceSmallCompModern,
                                           PictureA::popupComp,
                                           {50, 100, 150, 200, 250, 300},
                                           {47, 95, 142, 190, 237, 285},
                                           6,
                                           {1, 2, 3, 6, 5, 4}};

// The third argument counts up by one per selector (0 for Comp, 1 here, 2 for Analog, 3 for Glue).
const ModeSelectorTable Combo_Drive::values{ParamIds::preampSpice,
                                            (int) ArtManifest::driveModePictures.size(),
                                            1,
                                            modeImages (ArtManifest::driveModePictures),
                                            PictureA::choiceDriveHarmonic,
                                            PictureA::choiceHoverDriveHarmonic,
                                            PictureA::choiceSmallDriveHarmonic,
                                            PictureA::popupDrive,
                                            {50, 100, 150, 200, 250, 300},
                                            {47, 95, 142, 190, 237, 285},
                                            6,
                                            {1, 2, 3, 4, 6, 5}};

// The only table with nine entries in each list and a trailing `true`; the other three pass
// nothing there. Its first two lists, unlike the others, do not rise steadily (their last entries
// are 230 and 199).
const ModeSelectorTable Combo_Analog::values{ParamIds::analogFlavor,
                                             (int) ArtManifest::analogModePictures.size(),
                                             2,
                                             modeImages (ArtManifest::analogModePictures),
                                             PictureA::choiceAnalogBypass,
                                             PictureA::choiceHoverAnalogBypass,
                                             PictureA::choiceSmallAnalogBypass,
                                             PictureA::popupAnalog,
                                             {20, 40, 60, 80, 130, 180, 240, 260, 230},
                                             {33, 66, 99, 133, 166, 232, 266, 299, 199},
                                             7,
                                             {7, 6, 5, 3, 4, 8, 9, 2, 1},
                                             true};

// The ordering list here is the identity 1 to 4, where Comp and Drive swap some of their last
// places.
const ModeSelectorTable Combo_Glue::values{ParamIds::glueMagic,
                                           (int) ArtManifest::glueModePictures.size(),
                                           3,
                                           modeImages (ArtManifest::glueModePictures),
                                           PictureA::choiceGlueStudioConsole,
                                           PictureA::choiceHoverGlueStudioConsole,
                                           PictureA::choiceSmallGlueStudioConsole,
                                           PictureA::popupGlue,
                                           {80, 140, 200, 260},
                                           {76, 133, 190, 247},
                                           4,
                                           {1, 2, 3, 4}};

// Each constructor passes its class's own static `values`, so the only difference between the four
// selectors is that table.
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
