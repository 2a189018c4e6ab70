/*
 * Lists every editor picture once, as three X-macro lists of rows. Each list is expanded into an
 * enum of names, a count, and a constexpr array of Entry records whose index equals the enum
 * value. A row's stem is stringized into both the PNG file name and the embedded resource name, so
 * the two always come from the same text. Small constexpr helpers at the end map meter floors,
 * layout size, mono or stereo, and lock-panel state to picture names or indices. All macros are
 * undefined once expanded, so includers see only the enums, the arrays, the picture tables and the
 * helpers.
 */
#pragma once

// Every picture of the editor: its name in code, which bank holds it and at which member index,
// its file in resources/art, its embedded resource name (the file name with the dot made an
// underscore), its pixel size and, for vertical film strips, the number of frames. The art
// generator, the image banks and the tests all read this table. File names never change once
// committed.
//
// Each picture is one row of a list below: PICTURE (name, file stem, width, height, frames). A
// row's place in its list is its member index, the number its file stem carries (A029_... is
// member 29 of Image_Bank); the names PictureA::..., PictureB::... and EditorPicture::... stand
// for those numbers everywhere else.
//
// Plain data: no JUCE, no plug-in class.

#include <array>
#include <cstddef>

namespace ArtManifest
{
// Which list a picture came from. It is scoped, so Bank::editor does not clash with the array
// named editor below. Each enumerator belongs to exactly one of the three row lists.
enum class Bank
{
    // Rows of LUMENITE_ART_IMAGE_BANK get this value through LUMENITE_ART_ENTRY_A; their member is
    // the row's PictureA::Name.
    imageBank,  // Image_Bank, members A0 to A154
    // Set by LUMENITE_ART_ENTRY_B for the rows of LUMENITE_ART_IMAGE_BANK_2, whose members are
    // PictureB::Name values.
    imageBank2, // Image_Bank_2, members B0 to B116
    // Set by LUMENITE_ART_ENTRY_EDITOR. Here member is an EditorPicture::Name, an index into the
    // editor array rather than a member of an image bank.
    editor      // pictures the editor and the background panel decode themselves
};

// An aggregate filled by brace initialisation in LUMENITE_ART_ENTRY, field by field in declaration
// order. Reordering or inserting a field would shift every row's values into the wrong members
// unless the macro's brace list changes with it. Being a literal type, it can be stored in the
// constexpr arrays below.
struct Entry
{
    // Each array is built from one list with one entry macro, so all entries of an array share the
    // same bank.
    Bank bank;
    // Equal to the row's place in its list and so to the entry's index in its array:
    // imageBank[i].member == i for every i.
    int member;               // index in its bank (in the editor list for Bank::editor)
    // The stem stringized and joined with ".png" as adjacent literals, for example
    // A000_save_dialog.png. String literals have static storage, so the pointer stays valid for
    // the whole program.
    const char* fileName;     // in resources/art
    // The same stem joined with "_png", for example B074_strip_threshold_png; both names come from
    // the one token.
    const char* resourceName; // embedded resource name
    // Pixel width of the whole picture; a vertical strip is one frame wide.
    int width;
    // Pixel height of the whole picture, every frame of a strip included; frameHeight divides it
    // by the frame count.
    int height;
    // graphReset carries 1, which frameHeight treats the same as 0, since 40 / 1 is still 40.
    int frames; // frames of a vertical film strip; 0 for a single picture

    // Integer division, so any remainder would be dropped. thresholdStrip gives 17810 / 137 = 130
    // and preampMixStrip 11102 / 91 = 122, both exact. A frames value of 0 or below returns the
    // full height, which also keeps the division away from zero.
    constexpr int frameHeight() const { return frames > 0 ? height / frames : height; }
};

// clang-format off

// Image_Bank (A): dialogs and preset list, lock panel, meter-scale overlays for the floors -10 to
// -60, options panel, mode pictures, pop-up panels and the choice buttons (normal, hover, in
// flight, each in mode order).
#define LUMENITE_ART_IMAGE_BANK(PICTURE) \
    PICTURE (saveDialog,                    A000_save_dialog,                        840,   266,   0) \
    PICTURE (deleteDialog,                  A001_delete_dialog,                      840,   266,   0) \
    PICTURE (saveButton,                    A002_save_button,                        291,    91,   0) \
    PICTURE (saveButtonHover,               A003_save_button_hover,                  291,    91,   0) \
    PICTURE (deleteButton,                  A004_delete_button,                      291,    91,   0) \
    PICTURE (deleteButtonHover,             A005_delete_button_hover,                291,    91,   0) \
    PICTURE (cancelButton,                  A006_cancel_button,                      291,    91,   0) \
    PICTURE (cancelButtonHover,             A007_cancel_button_hover,                291,    91,   0) \
    PICTURE (tabFactory,                    A008_tab_factory,                        366,    44,   0) \
    PICTURE (tabUser,                       A009_tab_user,                           366,    44,   0) \
    PICTURE (bottomBar,                     A010_bottom_bar,                         572,    44,   0) \
    PICTURE (bottomBarSelected,             A011_bottom_bar_selected,                572,    44,   0) \
    PICTURE (searchIcon,                    A012_search_icon,                         25,    25,   0) \
    PICTURE (lockToggleHidden,              A013_lock_toggle_hidden,                  57,    66,   0) \
    PICTURE (lockToggleShown,               A014_lock_toggle_shown,                   57,    66,   0) \
    PICTURE (lockThresholdOn,               A015_lock_threshold_on,                  137,    33,   0) \
    PICTURE (lockThresholdOff,              A016_lock_threshold_off,                 137,    33,   0) \
    PICTURE (lockInputOn,                   A017_lock_input_on,                       82,    33,   0) \
    PICTURE (lockInputOff,                  A018_lock_input_off,                      82,    33,   0) \
    PICTURE (lockOutputOn,                  A019_lock_output_on,                     102,    33,   0) \
    PICTURE (lockOutputOff,                 A020_lock_output_off,                    102,    33,   0) \
    PICTURE (lockMasterMixOn,               A021_lock_master_mix_on,                 146,    33,   0) \
    PICTURE (lockMasterMixOff,              A022_lock_master_mix_off,                146,    33,   0) \
    PICTURE (lockAnalogFlavorOn,            A023_lock_analog_flavor_on,              177,    33,   0) \
    PICTURE (lockAnalogFlavorOff,           A024_lock_analog_flavor_off,             177,    33,   0) \
    PICTURE (lockScFilterOn,                A025_lock_sc_filter_on,                  199,    33,   0) \
    PICTURE (lockScFilterOff,               A026_lock_sc_filter_off,                 199,    33,   0) \
    PICTURE (lockOversamplingOn,            A027_lock_oversampling_on,               186,    33,   0) \
    PICTURE (lockOversamplingOff,           A028_lock_oversampling_off,              186,    33,   0) \
    PICTURE (meterScaleFloor10,             A029_meter_scale_10,                      42,   530,   0) \
    PICTURE (meterScaleFloor20,             A030_meter_scale_20,                      42,   530,   0) \
    PICTURE (meterScaleFloor30,             A031_meter_scale_30,                      42,   530,   0) \
    PICTURE (meterScaleFloor40,             A032_meter_scale_40,                      42,   530,   0) \
    PICTURE (meterScaleFloor50,             A033_meter_scale_50,                      42,   530,   0) \
    PICTURE (meterScaleFloor60,             A034_meter_scale_60,                      42,   530,   0) \
    PICTURE (updateAuto,                    A035_update_auto,                        192,    37,   0) \
    PICTURE (updateManual,                  A036_update_manual,                      192,    37,   0) \
    PICTURE (checkNow,                      A037_check_now,                          411,    37,   0) \
    PICTURE (checkNowPressed,               A038_check_now_pressed,                  411,    37,   0) \
    PICTURE (download,                      A039_download,                           411,    37,   0) \
    PICTURE (downloadPressed,               A040_download_pressed,                   411,    37,   0) \
    PICTURE (range5db,                      A041_range_5db,                          419,    38,   0) \
    PICTURE (range10db,                     A042_range_10db,                         419,    38,   0) \
    PICTURE (range30db,                     A043_range_30db,                         419,    38,   0) \
    PICTURE (optionKnob,                    A044_option_knob,                         96,    96,   0) \
    PICTURE (clickDouble,                   A045_click_double,                       330,    74,   0) \
    PICTURE (clickSingle,                   A046_click_single,                       330,    74,   0) \
    PICTURE (animationOn,                   A047_animation_on,                       266,    74,   0) \
    PICTURE (animationOff,                  A048_animation_off,                      266,    74,   0) \
    PICTURE (reset,                         A049_reset,                               58,    60,   0) \
    PICTURE (resetPressed,                  A050_reset_pressed,                       58,    60,   0) \
    PICTURE (modeCompModern,                A051_mode_comp_modern,                   198,   198,   0) \
    PICTURE (modeComp60sFet,                A052_mode_comp_60s_fet,                  198,   198,   0) \
    PICTURE (modeCompLuxeVca,               A053_mode_comp_luxe_vca,                 198,   198,   0) \
    PICTURE (modeCompStudioMaster,          A054_mode_comp_studio_master,            198,   198,   0) \
    PICTURE (modeCompOpto,                  A055_mode_comp_opto,                     198,   198,   0) \
    PICTURE (modeCompTube,                  A056_mode_comp_tube,                     198,   198,   0) \
    PICTURE (modeDriveHarmonic,             A057_mode_drive_harmonic,                198,   198,   0) \
    PICTURE (modeDriveAnalog,               A058_mode_drive_analog,                  198,   198,   0) \
    PICTURE (modeDriveSmoggy,               A059_mode_drive_smoggy,                  198,   198,   0) \
    PICTURE (modeDriveClassAHot,            A060_mode_drive_class_a_hot,             198,   198,   0) \
    PICTURE (modeDriveClassACool,           A061_mode_drive_class_a_cool,            198,   198,   0) \
    PICTURE (modeDriveRetroTape,            A062_mode_drive_retro_tape,              198,   198,   0) \
    PICTURE (modeAnalogBypass,              A063_mode_analog_bypass,                 198,   198,   0) \
    PICTURE (modeAnalogNType,               A064_mode_analog_n_type,                 198,   198,   0) \
    PICTURE (modeAnalogSType,               A065_mode_analog_s_type,                 198,   198,   0) \
    PICTURE (modeAnalogUsaMConsole,         A066_mode_analog_usa_m_console,          198,   198,   0) \
    PICTURE (modeAnalogBritishGreen,        A067_mode_analog_british_green,          198,   198,   0) \
    PICTURE (modeAnalogAnalogPlus,          A068_mode_analog_analog_plus,            198,   198,   0) \
    PICTURE (modeAnalogRichBuffer,          A069_mode_analog_rich_buffer,            198,   198,   0) \
    PICTURE (modeAnalog60sSurf,             A070_mode_analog_60s_surf,               198,   198,   0) \
    PICTURE (modeAnalogCheepConsole,        A071_mode_analog_cheep_console,          198,   198,   0) \
    PICTURE (modeGlueStudioConsole,         A072_mode_glue_studio_console,           198,   198,   0) \
    PICTURE (modeGluePopTune,               A073_mode_glue_pop_tune,                 198,   198,   0) \
    PICTURE (modeGluePumping,               A074_mode_glue_pumping,                  198,   198,   0) \
    PICTURE (modeGlueDeepBass,              A075_mode_glue_deep_bass,                198,   198,   0) \
    PICTURE (popupComp,                     A076_popup_comp,                         312,   286,   0) \
    PICTURE (popupDrive,                    A077_popup_drive,                        328,   286,   0) \
    PICTURE (popupAnalog,                   A078_popup_analog,                       328,   286,   0) \
    PICTURE (popupGlue,                     A079_popup_glue,                         328,   286,   0) \
    PICTURE (choiceCompModern,              A080_choice_comp_modern,                 234,   234,   0) \
    PICTURE (choiceComp60sFet,              A081_choice_comp_60s_fet,                234,   234,   0) \
    PICTURE (choiceCompLuxeVca,             A082_choice_comp_luxe_vca,               234,   234,   0) \
    PICTURE (choiceCompStudioMaster,        A083_choice_comp_studio_master,          234,   234,   0) \
    PICTURE (choiceCompOpto,                A084_choice_comp_opto,                   234,   234,   0) \
    PICTURE (choiceCompTube,                A085_choice_comp_tube,                   234,   234,   0) \
    PICTURE (choiceDriveHarmonic,           A086_choice_drive_harmonic,              236,   236,   0) \
    PICTURE (choiceDriveAnalog,             A087_choice_drive_analog,                236,   236,   0) \
    PICTURE (choiceDriveSmoggy,             A088_choice_drive_smoggy,                236,   236,   0) \
    PICTURE (choiceDriveRetroTape,          A089_choice_drive_retro_tape,            236,   236,   0) \
    PICTURE (choiceDriveClassAHot,          A090_choice_drive_class_a_hot,           236,   236,   0) \
    PICTURE (choiceDriveClassACool,         A091_choice_drive_class_a_cool,          236,   236,   0) \
    PICTURE (choiceAnalogBypass,            A092_choice_analog_bypass,               234,   234,   0) \
    PICTURE (choiceAnalogRichBuffer,        A093_choice_analog_rich_buffer,          234,   234,   0) \
    PICTURE (choiceAnalogNType,             A094_choice_analog_n_type,               234,   234,   0) \
    PICTURE (choiceAnalogSType,             A095_choice_analog_s_type,               234,   234,   0) \
    PICTURE (choiceAnalogUsaMConsole,       A096_choice_analog_usa_m_console,        234,   234,   0) \
    PICTURE (choiceAnalogBritishGreen,      A097_choice_analog_british_green,        234,   234,   0) \
    PICTURE (choiceAnalogCheepConsole,      A098_choice_analog_cheep_console,        234,   234,   0) \
    PICTURE (choiceAnalog60sSurf,           A099_choice_analog_60s_surf,             234,   234,   0) \
    PICTURE (choiceAnalogAnalogPlus,        A100_choice_analog_analog_plus,          234,   234,   0) \
    PICTURE (choiceGlueStudioConsole,       A101_choice_glue_studio_console,         236,   236,   0) \
    PICTURE (choiceGluePumping,             A102_choice_glue_pumping,                236,   236,   0) \
    PICTURE (choiceGluePopTune,             A103_choice_glue_pop_tune,               236,   236,   0) \
    PICTURE (choiceGlueDeepBass,            A104_choice_glue_deep_bass,              236,   236,   0) \
    PICTURE (choiceHoverCompModern,         A105_choice_hover_comp_modern,           234,   234,   0) \
    PICTURE (choiceHoverComp60sFet,         A106_choice_hover_comp_60s_fet,          234,   234,   0) \
    PICTURE (choiceHoverCompLuxeVca,        A107_choice_hover_comp_luxe_vca,         234,   234,   0) \
    PICTURE (choiceHoverCompStudioMaster,   A108_choice_hover_comp_studio_master,    234,   234,   0) \
    PICTURE (choiceHoverCompOpto,           A109_choice_hover_comp_opto,             234,   234,   0) \
    PICTURE (choiceHoverCompTube,           A110_choice_hover_comp_tube,             234,   234,   0) \
    PICTURE (choiceHoverDriveHarmonic,      A111_choice_hover_drive_harmonic,        236,   236,   0) \
    PICTURE (choiceHoverDriveAnalog,        A112_choice_hover_drive_analog,          236,   236,   0) \
    PICTURE (choiceHoverDriveSmoggy,        A113_choice_hover_drive_smoggy,          236,   236,   0) \
    PICTURE (choiceHoverDriveRetroTape,     A114_choice_hover_drive_retro_tape,      236,   236,   0) \
    PICTURE (choiceHoverDriveClassAHot,     A115_choice_hover_drive_class_a_hot,     236,   236,   0) \
    PICTURE (choiceHoverDriveClassACool,    A116_choice_hover_drive_class_a_cool,    236,   236,   0) \
    PICTURE (choiceHoverAnalogBypass,       A117_choice_hover_analog_bypass,         234,   234,   0) \
    PICTURE (choiceHoverAnalogRichBuffer,   A118_choice_hover_analog_rich_buffer,    234,   234,   0) \
    PICTURE (choiceHoverAnalogNType,        A119_choice_hover_analog_n_type,         234,   234,   0) \
    PICTURE (choiceHoverAnalogSType,        A120_choice_hover_analog_s_type,         234,   234,   0) \
    PICTURE (choiceHoverAnalogUsaMConsole,  A121_choice_hover_analog_usa_m_console,  234,   234,   0) \
    PICTURE (choiceHoverAnalogBritishGreen, A122_choice_hover_analog_british_green,  234,   234,   0) \
    PICTURE (choiceHoverAnalogCheepConsole, A123_choice_hover_analog_cheep_console,  234,   234,   0) \
    PICTURE (choiceHoverAnalog60sSurf,      A124_choice_hover_analog_60s_surf,       234,   234,   0) \
    PICTURE (choiceHoverAnalogAnalogPlus,   A125_choice_hover_analog_analog_plus,    234,   234,   0) \
    PICTURE (choiceHoverGlueStudioConsole,  A126_choice_hover_glue_studio_console,   236,   236,   0) \
    PICTURE (choiceHoverGluePumping,        A127_choice_hover_glue_pumping,          236,   236,   0) \
    PICTURE (choiceHoverGluePopTune,        A128_choice_hover_glue_pop_tune,         236,   236,   0) \
    PICTURE (choiceHoverGlueDeepBass,       A129_choice_hover_glue_deep_bass,        236,   236,   0) \
    PICTURE (choiceSmallCompModern,         A130_choice_small_comp_modern,           115,   115,   0) \
    PICTURE (choiceSmallComp60sFet,         A131_choice_small_comp_60s_fet,          117,   117,   0) \
    PICTURE (choiceSmallCompLuxeVca,        A132_choice_small_comp_luxe_vca,         115,   115,   0) \
    PICTURE (choiceSmallCompStudioMaster,   A133_choice_small_comp_studio_master,    117,   117,   0) \
    PICTURE (choiceSmallCompOpto,           A134_choice_small_comp_opto,             117,   117,   0) \
    PICTURE (choiceSmallCompTube,           A135_choice_small_comp_tube,             117,   117,   0) \
    PICTURE (choiceSmallDriveHarmonic,      A136_choice_small_drive_harmonic,        117,   117,   0) \
    PICTURE (choiceSmallDriveAnalog,        A137_choice_small_drive_analog,          117,   117,   0) \
    PICTURE (choiceSmallDriveSmoggy,        A138_choice_small_drive_smoggy,          117,   117,   0) \
    PICTURE (choiceSmallDriveRetroTape,     A139_choice_small_drive_retro_tape,      116,   116,   0) \
    PICTURE (choiceSmallDriveClassAHot,     A140_choice_small_drive_class_a_hot,     117,   117,   0) \
    PICTURE (choiceSmallDriveClassACool,    A141_choice_small_drive_class_a_cool,    117,   117,   0) \
    PICTURE (choiceSmallAnalogBypass,       A142_choice_small_analog_bypass,         116,   116,   0) \
    PICTURE (choiceSmallAnalogRichBuffer,   A143_choice_small_analog_rich_buffer,    117,   117,   0) \
    PICTURE (choiceSmallAnalogNType,        A144_choice_small_analog_n_type,         115,   115,   0) \
    PICTURE (choiceSmallAnalogSType,        A145_choice_small_analog_s_type,         115,   115,   0) \
    PICTURE (choiceSmallAnalogUsaMConsole,  A146_choice_small_analog_usa_m_console,  115,   115,   0) \
    PICTURE (choiceSmallAnalogBritishGreen, A147_choice_small_analog_british_green,  115,   115,   0) \
    PICTURE (choiceSmallAnalogCheepConsole, A148_choice_small_analog_cheep_console,  117,   117,   0) \
    PICTURE (choiceSmallAnalog60sSurf,      A149_choice_small_analog_60s_surf,       117,   117,   0) \
    PICTURE (choiceSmallAnalogAnalogPlus,   A150_choice_small_analog_analog_plus,    117,   117,   0) \
    PICTURE (choiceSmallGlueStudioConsole,  A151_choice_small_glue_studio_console,   117,   117,   0) \
    PICTURE (choiceSmallGluePumping,        A152_choice_small_glue_pumping,          117,   117,   0) \
    PICTURE (choiceSmallGluePopTune,        A153_choice_small_glue_pop_tune,         117,   117,   0) \
    PICTURE (choiceSmallGlueDeepBass,       A154_choice_small_glue_deep_bass,        117,   117,   0)

// Image_Bank_2 (B): top bar, graph and side-chain buttons, switches with their lamps, film strips,
// value read-out backgrounds, slider thumbs and fills.
#define LUMENITE_ART_IMAGE_BANK_2(PICTURE) \
    PICTURE (undoRedoNone,             B000_undo_redo_none,               128,    68,   0) \
    PICTURE (undoRedoUndo,             B001_undo_redo_undo,               128,    68,   0) \
    PICTURE (undoRedoRedo,             B002_undo_redo_redo,               128,    68,   0) \
    PICTURE (undoRedoBoth,             B003_undo_redo_both,               128,    68,   0) \
    PICTURE (undoPressed,              B004_undo_pressed,                 128,    68,   0) \
    PICTURE (undoPressedRedo,          B005_undo_pressed_redo,            128,    68,   0) \
    PICTURE (redoPressed,              B006_redo_pressed,                 128,    68,   0) \
    PICTURE (redoPressedUndo,          B007_redo_pressed_undo,            128,    68,   0) \
    PICTURE (step,                     B008_step,                         128,    68,   0) \
    PICTURE (stepPrevious,             B009_step_previous,                128,    68,   0) \
    PICTURE (stepNext,                 B010_step_next,                    128,    68,   0) \
    PICTURE (slotA,                    B011_slot_a,                       124,    68,   0) \
    PICTURE (slotAPressedInB,          B012_slot_a_pressed_in_b,          124,    68,   0) \
    PICTURE (slotAPressedInA,          B013_slot_a_pressed_in_a,          124,    68,   0) \
    PICTURE (slotB,                    B014_slot_b,                       124,    68,   0) \
    PICTURE (slotBPressedInA,          B015_slot_b_pressed_in_a,          124,    68,   0) \
    PICTURE (slotBPressedInB,          B016_slot_b_pressed_in_b,          124,    68,   0) \
    PICTURE (copySave,                 B017_copy_save,                    180,    68,   0) \
    PICTURE (copyPressed,              B018_copy_pressed,                 180,    68,   0) \
    PICTURE (savePressed,              B019_save_pressed,                 180,    68,   0) \
    PICTURE (menu,                     B020_menu,                          66,    68,   0) \
    PICTURE (menuPressed,              B021_menu_pressed,                  66,    68,   0) \
    PICTURE (updateBadge,              B022_update_badge,                  52,    52,   0) \
    PICTURE (graphOptions,             B023_graph_options,                 82,    82,   0) \
    PICTURE (graphOptionsPressed,      B024_graph_options_pressed,         82,    82,   0) \
    PICTURE (layoutCompact,            B025_layout_compact,                82,    82,   0) \
    PICTURE (layoutCompactPressed,     B026_layout_compact_pressed,        82,    82,   0) \
    PICTURE (scInternalOn,             B027_sc_internal_on,               204,    80,   0) \
    PICTURE (scInternalOff,            B028_sc_internal_off,              204,    80,   0) \
    PICTURE (scInternalPressed,        B029_sc_internal_pressed,          204,    80,   0) \
    PICTURE (scExternalOn,             B030_sc_external_on,               204,    80,   0) \
    PICTURE (scExternalOff,            B031_sc_external_off,              204,    80,   0) \
    PICTURE (scExternalPressed,        B032_sc_external_pressed,          204,    80,   0) \
    PICTURE (scListenOn,               B033_sc_listen_on,                 204,    80,   0) \
    PICTURE (scListenOff,              B034_sc_listen_off,                204,    80,   0) \
    PICTURE (scListenPressed,          B035_sc_listen_pressed,            204,    80,   0) \
    PICTURE (compactScInternalOn,      B036_compact_sc_internal_on,       204,    80,   0) \
    PICTURE (compactScInternalOff,     B037_compact_sc_internal_off,      204,    80,   0) \
    PICTURE (compactScInternalPressed, B038_compact_sc_internal_pressed,  204,    80,   0) \
    PICTURE (compactScExternalOn,      B039_compact_sc_external_on,       204,    80,   0) \
    PICTURE (compactScExternalOff,     B040_compact_sc_external_off,      204,    80,   0) \
    PICTURE (compactScExternalPressed, B041_compact_sc_external_pressed,  204,    80,   0) \
    PICTURE (compactScListenOn,        B042_compact_sc_listen_on,         204,    80,   0) \
    PICTURE (compactScListenOff,       B043_compact_sc_listen_off,        204,    80,   0) \
    PICTURE (compactScListenPressed,   B044_compact_sc_listen_pressed,    204,    80,   0) \
    PICTURE (layoutNormal,             B045_layout_normal,                236,    80,   0) \
    PICTURE (layoutNormalPressed,      B046_layout_normal_pressed,        236,    80,   0) \
    PICTURE (autoAttackOn,             B047_auto_attack_on,                96,    56,   0) \
    PICTURE (autoAttackPressed,        B048_auto_attack_pressed,           96,    56,   0) \
    PICTURE (autoAttackOff,            B049_auto_attack_off,               96,    56,   0) \
    PICTURE (autoReleaseOn,            B050_auto_release_on,               96,    56,   0) \
    PICTURE (autoReleasePressed,       B051_auto_release_pressed,          96,    56,   0) \
    PICTURE (autoReleaseOff,           B052_auto_release_off,              96,    56,   0) \
    PICTURE (lampAutoAttack,           B053_lamp_auto_attack,             140,    98,   0) \
    PICTURE (lampAutoRelease,          B054_lamp_auto_release,            140,    98,   0) \
    PICTURE (bypassOff,                B055_bypass_off,                   210,   158,   0) \
    PICTURE (bypassPressed,            B056_bypass_pressed,               210,   158,   0) \
    PICTURE (bypassOn,                 B057_bypass_on,                    210,   158,   0) \
    PICTURE (autoGainOn,               B058_autogain_on,                  204,    40,   0) \
    PICTURE (autoGainOff,              B059_autogain_off,                 204,    40,   0) \
    PICTURE (autoGainPressed,          B060_autogain_pressed,             204,    40,   0) \
    PICTURE (feedbackOn,               B061_feedback_on,                  204,    40,   0) \
    PICTURE (feedbackOff,              B062_feedback_off,                 204,    40,   0) \
    PICTURE (feedbackPressed,          B063_feedback_pressed,             204,    40,   0) \
    PICTURE (msModeOn,                 B064_ms_mode_on,                   204,    40,   0) \
    PICTURE (msModeOff,                B065_ms_mode_off,                  204,    40,   0) \
    PICTURE (msModePressed,            B066_ms_mode_pressed,              204,    40,   0) \
    PICTURE (stereoLinkOn,             B067_stereo_link_on,               204,    40,   0) \
    PICTURE (stereoLinkOff,            B068_stereo_link_off,              204,    40,   0) \
    PICTURE (stereoLinkPressed,        B069_stereo_link_pressed,          204,    40,   0) \
    PICTURE (oversamplingOn,           B070_oversampling_on,              204,    40,   0) \
    PICTURE (oversamplingOff,          B071_oversampling_off,             204,    40,   0) \
    PICTURE (oversamplingPressed,      B072_oversampling_pressed,         204,    40,   0) \
    PICTURE (lampSwitch,               B073_lamp_switch,                  140,    98,   0) \
    PICTURE (thresholdStrip,           B074_strip_threshold,              140, 17810, 137) \
    PICTURE (ratioStrip,               B075_strip_ratio,                  134, 17810, 137) \
    PICTURE (attackStrip,              B076_strip_attack,                 130, 17810, 137) \
    PICTURE (releaseStrip,             B077_strip_release,                130, 17810, 137) \
    PICTURE (attackGrey,               B078_knob_attack_grey,             130,   130,   0) \
    PICTURE (releaseGrey,              B079_knob_release_grey,            130,   130,   0) \
    PICTURE (punchStrip,               B080_strip_punch,                  130, 17810, 137) \
    PICTURE (grooveStrip,              B081_strip_groove,                 130, 17810, 137) \
    PICTURE (imagerStrip,              B082_strip_imager,                 130, 17810, 137) \
    PICTURE (outputStrip,              B083_strip_output,                 136, 17810, 137) \
    PICTURE (preampMixStrip,           B084_strip_preamp_mix,             130, 11102,  91) \
    PICTURE (glueMixStrip,             B085_strip_glue_mix,               114, 11648,  91) \
    PICTURE (masterMixStrip,           B086_strip_master_mix,             101,  8736,  91) \
    PICTURE (inputStrip,               B087_strip_input,                  124, 11284,  91) \
    PICTURE (scFilterStrip,            B088_strip_sc_filter,              124, 11284,  91) \
    PICTURE (graphReset,               B089_graph_reset,                  112,    40,   1) \
    PICTURE (graphPanel,               B090_graph_panel,                  409,   207,   0) \
    PICTURE (plateWide,                B091_plate_wide,                   288,   182,   0) \
    PICTURE (plateNarrow,              B092_plate_narrow,                 230,   182,   0) \
    PICTURE (plateMedium,              B093_plate_medium,                 252,   182,   0) \
    PICTURE (thresholdValue,           B094_value_threshold,              184,    84,   0) \
    PICTURE (ratioValue,               B095_value_ratio,                  170,    84,   0) \
    PICTURE (attackValue,              B096_value_attack,                 170,    84,   0) \
    PICTURE (releaseValue,             B097_value_release,                172,    84,   0) \
    PICTURE (punchValue,               B098_value_punch,                  172,    84,   0) \
    PICTURE (grooveValue,              B099_value_groove,                 170,    84,   0) \
    PICTURE (imagerValue,              B100_value_imager,                 170,    84,   0) \
    PICTURE (outputValue,              B101_value_output,                 170,    84,   0) \
    PICTURE (preampMixValue,           B102_value_preamp_mix,             128,    66,   0) \
    PICTURE (glueMixValue,             B103_value_glue_mix,               126,    66,   0) \
    PICTURE (masterMixValue,           B104_value_master_mix,             170,    66,   0) \
    PICTURE (smallValue,               B105_value_small,                  114,    38,   0) \
    PICTURE (sliderValue,              B106_value_slider,                 120,    38,   0) \
    PICTURE (lookaheadThumb,           B107_thumb_lookahead,               46,    46,   0) \
    PICTURE (lookaheadFill,            B108_fill_lookahead,               143,     8,   0) \
    PICTURE (kneeThumb,                B109_thumb_knee,                    46,    46,   0) \
    PICTURE (kneeFill,                 B110_fill_knee,                    143,     8,   0) \
    PICTURE (peakRmsThumb,             B111_thumb_peak_rms,                46,    46,   0) \
    PICTURE (peakRmsFill,              B112_fill_peak_rms,                143,     8,   0) \
    PICTURE (rangeThumb,               B113_thumb_range,                   46,    46,   0) \
    PICTURE (rangeFill,                B114_fill_range,                   143,     8,   0) \
    PICTURE (noiseThumb,               B115_thumb_noise,                   46,    46,   0) \
    PICTURE (noiseFill,                B116_fill_noise,                   143,     8,   0)

// The editor's own pictures (the editor and the background panel decode them): backgrounds by
// meter floor (floor30 serves -60, -30 and any other floor, floor20 serves -20 and -10), panel
// artworks, compact meter-scale overlays, preset list backgrounds (the wider two leave room for
// the lock panel at the right), the options panel and one notice per year.
#define LUMENITE_ART_EDITOR(PICTURE) \
    PICTURE (backgroundFloor30,      background_floor30,         870,   590,   0) \
    PICTURE (backgroundFloor50,      background_floor50,         870,   590,   0) \
    PICTURE (backgroundFloor40,      background_floor40,         870,   590,   0) \
    PICTURE (backgroundFloor20,      background_floor20,         870,   590,   0) \
    PICTURE (backgroundCompact,      background_compact,         870,   445,   0) \
    PICTURE (panelMonoNormal,        panel_mono_normal,         1740,  1180,   0) \
    PICTURE (panelMonoCompact,       panel_mono_compact,        1740,   890,   0) \
    PICTURE (panelStereoNormal,      panel_stereo_normal,       1740,  1180,   0) \
    PICTURE (panelStereoCompact,     panel_stereo_compact,      1740,   890,   0) \
    PICTURE (overlayCompactFloor60,  overlay_compact_60,        1740,   890,   0) \
    PICTURE (overlayCompactFloor50,  overlay_compact_50,        1740,   890,   0) \
    PICTURE (overlayCompactFloor40,  overlay_compact_40,        1740,   890,   0) \
    PICTURE (overlayCompactFloor30,  overlay_compact_30,        1740,   890,   0) \
    PICTURE (overlayCompactFloor20,  overlay_compact_20,        1740,   890,   0) \
    PICTURE (overlayCompactFloor10,  overlay_compact_10,        1740,   890,   0) \
    PICTURE (presetListNormal,       preset_list_normal,         712,  1008,   0) \
    PICTURE (presetListCompact,      preset_list_compact,        707,   893,   0) \
    PICTURE (presetListLocksNormal,  preset_list_locks_normal,  1018,  1008,   0) \
    PICTURE (presetListLocksCompact, preset_list_locks_compact, 1013,   893,   0) \
    PICTURE (optionsPanel,           options_panel,             1740,   842,   0) \
    PICTURE (notice2022,             notice_2022,                288,    30,   0) \
    PICTURE (notice2023,             notice_2023,                288,    30,   0) \
    PICTURE (notice2024,             notice_2024,                288,    30,   0) \
    PICTURE (notice2025,             notice_2025,                288,    30,   0) \
    PICTURE (notice2026,             notice_2026,                288,    30,   0) \
    PICTURE (notice2027,             notice_2027,                288,    30,   0) \
    PICTURE (notice2028,             notice_2028,                288,    30,   0) \
    PICTURE (notice2029,             notice_2029,                288,    30,   0)

// clang-format on

#define LUMENITE_ART_NAME(name, stem, width, height, frames) name,
// Each row becomes +1, so a list expanded after a leading 0 reads 0 +1 +1 ... and sums to its row
// count. The count follows the list without a hand-written number.
#define LUMENITE_ART_COUNT(name, stem, width, height, frames) +1
// Turns one row into an Entry initialiser. The bank token becomes Bank::bank, the name is looked
// up in the given enum namespace for member, and #stem stringizes the stem. The trailing comma
// lets consecutive rows sit inside one pair of array braces.
#define LUMENITE_ART_ENTRY(bank, names, name, stem, width, height, frames)                                             \
    {Bank::bank, names::name, #stem ".png", #stem "_png", width, height, frames},
// Fixes the bank and enum namespace for the A list; __VA_ARGS__ passes the row's five fields on
// unchanged.
#define LUMENITE_ART_ENTRY_A(...) LUMENITE_ART_ENTRY (imageBank, PictureA, __VA_ARGS__)
// The same for the B list, naming members through PictureB.
#define LUMENITE_ART_ENTRY_B(...) LUMENITE_ART_ENTRY (imageBank2, PictureB, __VA_ARGS__)
// The same for the editor list, where member is an index into ArtManifest::editor.
#define LUMENITE_ART_ENTRY_EDITOR(...) LUMENITE_ART_ENTRY (editor, EditorPicture, __VA_ARGS__)

// Members of Image_Bank.
namespace PictureA
{
// Unscoped, so each name converts to int on its own. Values are numbered from 0 in row order:
// saveDialog is 0 and choiceSmallGlueDeepBass 154, matching the digits of their stems.
enum Name : int
{
    // Expands to the names of the A list separated by commas; the comma after the last one is
    // allowed in an enumerator list.
    LUMENITE_ART_IMAGE_BANK (LUMENITE_ART_NAME)
};

// The picture `steps` members after `first`: runs of related pictures (a mode's choice buttons).
constexpr Name operator+ (Name first, int steps) { return Name ((int) first + steps); }
} // namespace PictureA

// Members of Image_Bank_2.
namespace PictureB
{
// Numbered from 0 in row order: undoRedoNone is 0 and noiseFill 116, as their B stems read.
enum Name : int
{
    // Stem digits and these values must agree and file names stay fixed, so inserting a row would
    // break both. New B pictures can only be appended at the end.
    LUMENITE_ART_IMAGE_BANK_2 (LUMENITE_ART_NAME)
};

// The picture `steps` members after `first`: runs of related pictures (the value read-outs).
constexpr Name operator+ (Name first, int steps) { return Name ((int) first + steps); }
} // namespace PictureB

// Indices into ArtManifest::editor.
namespace EditorPicture
{
// Starts at 0 with backgroundFloor30. The backgrounds are not in floor order (30, 50, 40, 20), so
// editorBackgroundForFloor names each one instead of computing an offset.
enum Name : int
{
    // Editor stems carry no number, so the row order alone fixes each index, and moving a row
    // changes its index.
    LUMENITE_ART_EDITOR (LUMENITE_ART_NAME)
};
} // namespace EditorPicture

// With stems A000 to A154 the sum is 155, which is the size of imageBank.
inline constexpr std::size_t imageBankSize = 0 LUMENITE_ART_IMAGE_BANK (LUMENITE_ART_COUNT);
// 117, for the rows B000 to B116.
inline constexpr std::size_t imageBank2Size = 0 LUMENITE_ART_IMAGE_BANK_2 (LUMENITE_ART_COUNT);
// 28 rows: five backgrounds, four panels, six compact overlays, four preset lists, the options
// panel and eight notices.
inline constexpr std::size_t editorSize = 0 LUMENITE_ART_EDITOR (LUMENITE_ART_COUNT);

// Double braces: the outer pair initialises std::array, the inner pair its built-in array member.
// Size and rows come from the same list, so they always agree, and imageBank[PictureA::x] is the
// entry of picture x.
inline constexpr std::array<Entry, imageBankSize> imageBank{{LUMENITE_ART_IMAGE_BANK (LUMENITE_ART_ENTRY_A)}};
// Indexed by PictureB::Name in the same way, one entry per member of Image_Bank_2.
inline constexpr std::array<Entry, imageBank2Size> imageBank2{{LUMENITE_ART_IMAGE_BANK_2 (LUMENITE_ART_ENTRY_B)}};
// Indexed by EditorPicture::Name; every entry here has bank Bank::editor.
inline constexpr std::array<Entry, editorSize> editor{{LUMENITE_ART_EDITOR (LUMENITE_ART_ENTRY_EDITOR)}};

#undef LUMENITE_ART_ENTRY_EDITOR
#undef LUMENITE_ART_ENTRY_B
#undef LUMENITE_ART_ENTRY_A
#undef LUMENITE_ART_ENTRY
#undef LUMENITE_ART_COUNT
#undef LUMENITE_ART_NAME
#undef LUMENITE_ART_EDITOR
#undef LUMENITE_ART_IMAGE_BANK_2
#undef LUMENITE_ART_IMAGE_BANK

// The mode button's picture for each mode of the four mode selectors (Comp Mode, Preamp Spice,
// Analog Flavor, Glue Magic), in the order of the parameter's choices.
inline constexpr std::array<PictureA::Name, 6> compModePictures{PictureA::modeCompModern,
                                                                PictureA::modeComp60sFet,
                                                                PictureA::modeCompLuxeVca,
                                                                PictureA::modeCompStudioMaster,
                                                                PictureA::modeCompOpto,
                                                                PictureA::modeCompTube};
// compModePictures follows rows A051 to A056, but this order departs from the rows:
// modeDriveRetroTape is member 62, after both class-A pictures, yet sits at index 3. A mode index
// must therefore go through this array. The choice runs from A086 already follow this order, so
// choiceDriveHarmonic + 3 is choiceDriveRetroTape (A089).
inline constexpr std::array<PictureA::Name, 6> driveModePictures{PictureA::modeDriveHarmonic,
                                                                 PictureA::modeDriveAnalog,
                                                                 PictureA::modeDriveSmoggy,
                                                                 PictureA::modeDriveRetroTape,
                                                                 PictureA::modeDriveClassAHot,
                                                                 PictureA::modeDriveClassACool};
// Rows A063 to A071 place the rich-buffer picture at A069 and the cheep-console picture at A071,
// but here they take indices 1 and 6. The choice runs A092 to A100 and A117 to A125 use this
// array's order, so choiceAnalogBypass + 1 is choiceAnalogRichBuffer.
inline constexpr std::array<PictureA::Name, 9> analogModePictures{PictureA::modeAnalogBypass,
                                                                  PictureA::modeAnalogRichBuffer,
                                                                  PictureA::modeAnalogNType,
                                                                  PictureA::modeAnalogSType,
                                                                  PictureA::modeAnalogUsaMConsole,
                                                                  PictureA::modeAnalogBritishGreen,
                                                                  PictureA::modeAnalogCheepConsole,
                                                                  PictureA::modeAnalog60sSurf,
                                                                  PictureA::modeAnalogAnalogPlus};
// Pumping and pop-tune are swapped relative to rows A073 and A074. The choice runs from A101 and
// A126 follow the array's order, so choiceGlueStudioConsole + 1 is choiceGluePumping.
inline constexpr std::array<PictureA::Name, 4> glueModePictures{
    PictureA::modeGlueStudioConsole, PictureA::modeGluePumping, PictureA::modeGluePopTune, PictureA::modeGlueDeepBass};

// The floors in the order of the overlay lists: -60, -50, -40, -30, -20, -10.
inline constexpr std::array<int, 6> meterFloors{-60, -50, -40, -30, -20, -10};

// Only four floor backgrounds exist for six floors, so several floors share one. The result
// indexes ArtManifest::editor.
inline constexpr EditorPicture::Name editorBackgroundForFloor (int floorDb)
{
    // Tested in order with backgroundFloor30 as the fallback. -10 gives backgroundFloor20, index
    // 3, while -60, -30 and any unlisted value such as 0 all give index 0.
    return floorDb == -50                       ? EditorPicture::backgroundFloor50
           : floorDb == -40                     ? EditorPicture::backgroundFloor40
           : (floorDb == -20 || floorDb == -10) ? EditorPicture::backgroundFloor20
                                                : EditorPicture::backgroundFloor30;
}

// The normal-layout meter-scale overlay for a floor (-30 for any other value).
inline constexpr PictureA::Name meterScaleOverlayForFloor (int floorDb)
{
    // Rows A029 to A034 run from floor -10 to -60, the reverse of meterFloors, so the step is
    // subtracted from meterScaleFloor60 (member 34). -60 gives i = 0 and member 34; -10 gives i =
    // 5 and 34 - 5 = 29, meterScaleFloor10.
    for (std::size_t i = 0; i < meterFloors.size(); ++i)
        if (meterFloors[i] == floorDb)
            return PictureA::meterScaleFloor60 + -(int) i;
    // An unmatched floor, such as -35, falls back to member 31.
    return PictureA::meterScaleFloor30;
}

// Index into ArtManifest::editor of the compact overlay for a floor (-30 for any other value).
inline constexpr int compactOverlayForFloor (int floorDb)
{
    // The compact overlays sit in the editor list in the same order as meterFloors, so the step is
    // added. overlayCompactFloor60 is index 9, and -10 gives 9 + 5 = 14, overlayCompactFloor10.
    // EditorPicture defines no operator+, so the sum is a plain int, hence the int return type.
    for (std::size_t i = 0; i < meterFloors.size(); ++i)
        if (meterFloors[i] == floorDb)
            return EditorPicture::overlayCompactFloor60 + (int) i;
    // The fallback is index 12.
    return EditorPicture::overlayCompactFloor30;
}

// The preset list panel's background for the lock panel's state and the panel's size mode.
inline constexpr EditorPicture::Name presetListBackground (bool lockPanelShown, int sizeMode)
{
    // Only sizeMode 1 selects the normal pictures; 0, 2 and every other value get the compact
    // ones. The lock versions are 306 pixels wider in both sizes (1018 against 712, 1013 against
    // 707).
    return lockPanelShown
               ? (sizeMode == 1 ? EditorPicture::presetListLocksNormal : EditorPicture::presetListLocksCompact)
               : (sizeMode == 1 ? EditorPicture::presetListNormal : EditorPicture::presetListCompact);
}

// Each panel artwork is twice the pixel size of the matching background: 1740 x 1180 against 870 x
// 590 for normal, and 1740 x 890 against 870 x 445 for compact. The compact overlays share the
// compact panels' size.
inline constexpr EditorPicture::Name panelArtwork (bool mono, bool compact)
{
    // mono chooses the mono or the stereo pair first, then compact chooses within it; the four
    // combinations give four distinct pictures.
    return mono ? (compact ? EditorPicture::panelMonoCompact : EditorPicture::panelMonoNormal)
                : (compact ? EditorPicture::panelStereoCompact : EditorPicture::panelStereoNormal);
}
} // namespace ArtManifest
