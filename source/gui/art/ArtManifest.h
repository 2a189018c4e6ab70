#pragma once

// Every picture of the editor: which bank holds it and at which member index, its file in
// resources/art, its embedded resource name (the file name with the dot made an underscore),
// its pixel size and, for vertical film strips, the number of frames. The art generator, the
// image banks and the tests all read this table. File names never change once committed.
//
// Plain data: no JUCE, no plug-in class.

#include <array>
#include <cstddef>

namespace ArtManifest
{
enum class Bank
{
    imageBank,  // Image_Bank, members A0 to A154
    imageBank2, // Image_Bank_2, members B0 to B116
    editor      // pictures the editor and the background panel decode themselves
};

struct Entry
{
    Bank bank;
    int member;               // index in its bank (in the editor list for Bank::editor)
    const char* fileName;     // in resources/art
    const char* resourceName; // embedded resource name
    int width;
    int height;
    int frames; // frames of a vertical film strip; 0 for a single picture

    constexpr int frameHeight() const { return frames > 0 ? height / frames : height; }
};

inline constexpr std::size_t imageBankSize = 155;
inline constexpr std::size_t imageBank2Size = 117;
inline constexpr std::size_t editorSize = 28;

inline constexpr std::array<Entry, imageBankSize> imageBank{{
    {Bank::imageBank, 0, "A000_save_dialog.png", "A000_save_dialog_png", 840, 266, 0},
    {Bank::imageBank, 1, "A001_delete_dialog.png", "A001_delete_dialog_png", 840, 266, 0},
    {Bank::imageBank, 2, "A002_save_button.png", "A002_save_button_png", 291, 91, 0},
    {Bank::imageBank, 3, "A003_save_button_hover.png", "A003_save_button_hover_png", 291, 91, 0},
    {Bank::imageBank, 4, "A004_delete_button.png", "A004_delete_button_png", 291, 91, 0},
    {Bank::imageBank, 5, "A005_delete_button_hover.png", "A005_delete_button_hover_png", 291, 91, 0},
    {Bank::imageBank, 6, "A006_cancel_button.png", "A006_cancel_button_png", 291, 91, 0},
    {Bank::imageBank, 7, "A007_cancel_button_hover.png", "A007_cancel_button_hover_png", 291, 91, 0},
    {Bank::imageBank, 8, "A008_tab_factory.png", "A008_tab_factory_png", 366, 44, 0},
    {Bank::imageBank, 9, "A009_tab_user.png", "A009_tab_user_png", 366, 44, 0},
    {Bank::imageBank, 10, "A010_bottom_bar.png", "A010_bottom_bar_png", 572, 44, 0},
    {Bank::imageBank, 11, "A011_bottom_bar_selected.png", "A011_bottom_bar_selected_png", 572, 44, 0},
    {Bank::imageBank, 12, "A012_search_icon.png", "A012_search_icon_png", 25, 25, 0},
    {Bank::imageBank, 13, "A013_lock_toggle_hidden.png", "A013_lock_toggle_hidden_png", 57, 66, 0},
    {Bank::imageBank, 14, "A014_lock_toggle_shown.png", "A014_lock_toggle_shown_png", 57, 66, 0},
    {Bank::imageBank, 15, "A015_lock_threshold_on.png", "A015_lock_threshold_on_png", 137, 33, 0},
    {Bank::imageBank, 16, "A016_lock_threshold_off.png", "A016_lock_threshold_off_png", 137, 33, 0},
    {Bank::imageBank, 17, "A017_lock_input_on.png", "A017_lock_input_on_png", 82, 33, 0},
    {Bank::imageBank, 18, "A018_lock_input_off.png", "A018_lock_input_off_png", 82, 33, 0},
    {Bank::imageBank, 19, "A019_lock_output_on.png", "A019_lock_output_on_png", 102, 33, 0},
    {Bank::imageBank, 20, "A020_lock_output_off.png", "A020_lock_output_off_png", 102, 33, 0},
    {Bank::imageBank, 21, "A021_lock_master_mix_on.png", "A021_lock_master_mix_on_png", 146, 33, 0},
    {Bank::imageBank, 22, "A022_lock_master_mix_off.png", "A022_lock_master_mix_off_png", 146, 33, 0},
    {Bank::imageBank, 23, "A023_lock_analog_flavor_on.png", "A023_lock_analog_flavor_on_png", 177, 33, 0},
    {Bank::imageBank, 24, "A024_lock_analog_flavor_off.png", "A024_lock_analog_flavor_off_png", 177, 33, 0},
    {Bank::imageBank, 25, "A025_lock_sc_filter_on.png", "A025_lock_sc_filter_on_png", 199, 33, 0},
    {Bank::imageBank, 26, "A026_lock_sc_filter_off.png", "A026_lock_sc_filter_off_png", 199, 33, 0},
    {Bank::imageBank, 27, "A027_lock_oversampling_on.png", "A027_lock_oversampling_on_png", 186, 33, 0},
    {Bank::imageBank, 28, "A028_lock_oversampling_off.png", "A028_lock_oversampling_off_png", 186, 33, 0},
    {Bank::imageBank, 29, "A029_meter_scale_10.png", "A029_meter_scale_10_png", 42, 530, 0},
    {Bank::imageBank, 30, "A030_meter_scale_20.png", "A030_meter_scale_20_png", 42, 530, 0},
    {Bank::imageBank, 31, "A031_meter_scale_30.png", "A031_meter_scale_30_png", 42, 530, 0},
    {Bank::imageBank, 32, "A032_meter_scale_40.png", "A032_meter_scale_40_png", 42, 530, 0},
    {Bank::imageBank, 33, "A033_meter_scale_50.png", "A033_meter_scale_50_png", 42, 530, 0},
    {Bank::imageBank, 34, "A034_meter_scale_60.png", "A034_meter_scale_60_png", 42, 530, 0},
    {Bank::imageBank, 35, "A035_update_auto.png", "A035_update_auto_png", 192, 37, 0},
    {Bank::imageBank, 36, "A036_update_manual.png", "A036_update_manual_png", 192, 37, 0},
    {Bank::imageBank, 37, "A037_check_now.png", "A037_check_now_png", 411, 37, 0},
    {Bank::imageBank, 38, "A038_check_now_pressed.png", "A038_check_now_pressed_png", 411, 37, 0},
    {Bank::imageBank, 39, "A039_download.png", "A039_download_png", 411, 37, 0},
    {Bank::imageBank, 40, "A040_download_pressed.png", "A040_download_pressed_png", 411, 37, 0},
    {Bank::imageBank, 41, "A041_range_5db.png", "A041_range_5db_png", 419, 38, 0},
    {Bank::imageBank, 42, "A042_range_10db.png", "A042_range_10db_png", 419, 38, 0},
    {Bank::imageBank, 43, "A043_range_30db.png", "A043_range_30db_png", 419, 38, 0},
    {Bank::imageBank, 44, "A044_option_knob.png", "A044_option_knob_png", 96, 96, 0},
    {Bank::imageBank, 45, "A045_click_double.png", "A045_click_double_png", 330, 74, 0},
    {Bank::imageBank, 46, "A046_click_single.png", "A046_click_single_png", 330, 74, 0},
    {Bank::imageBank, 47, "A047_animation_on.png", "A047_animation_on_png", 266, 74, 0},
    {Bank::imageBank, 48, "A048_animation_off.png", "A048_animation_off_png", 266, 74, 0},
    {Bank::imageBank, 49, "A049_reset.png", "A049_reset_png", 58, 60, 0},
    {Bank::imageBank, 50, "A050_reset_pressed.png", "A050_reset_pressed_png", 58, 60, 0},
    {Bank::imageBank, 51, "A051_mode_comp_modern.png", "A051_mode_comp_modern_png", 198, 198, 0},
    {Bank::imageBank, 52, "A052_mode_comp_60s_fet.png", "A052_mode_comp_60s_fet_png", 198, 198, 0},
    {Bank::imageBank, 53, "A053_mode_comp_luxe_vca.png", "A053_mode_comp_luxe_vca_png", 198, 198, 0},
    {Bank::imageBank, 54, "A054_mode_comp_studio_master.png", "A054_mode_comp_studio_master_png", 198, 198, 0},
    {Bank::imageBank, 55, "A055_mode_comp_opto.png", "A055_mode_comp_opto_png", 198, 198, 0},
    {Bank::imageBank, 56, "A056_mode_comp_tube.png", "A056_mode_comp_tube_png", 198, 198, 0},
    {Bank::imageBank, 57, "A057_mode_drive_harmonic.png", "A057_mode_drive_harmonic_png", 198, 198, 0},
    {Bank::imageBank, 58, "A058_mode_drive_analog.png", "A058_mode_drive_analog_png", 198, 198, 0},
    {Bank::imageBank, 59, "A059_mode_drive_smoggy.png", "A059_mode_drive_smoggy_png", 198, 198, 0},
    {Bank::imageBank, 60, "A060_mode_drive_class_a_hot.png", "A060_mode_drive_class_a_hot_png", 198, 198, 0},
    {Bank::imageBank, 61, "A061_mode_drive_class_a_cool.png", "A061_mode_drive_class_a_cool_png", 198, 198, 0},
    {Bank::imageBank, 62, "A062_mode_drive_retro_tape.png", "A062_mode_drive_retro_tape_png", 198, 198, 0},
    {Bank::imageBank, 63, "A063_mode_analog_bypass.png", "A063_mode_analog_bypass_png", 198, 198, 0},
    {Bank::imageBank, 64, "A064_mode_analog_n_type.png", "A064_mode_analog_n_type_png", 198, 198, 0},
    {Bank::imageBank, 65, "A065_mode_analog_s_type.png", "A065_mode_analog_s_type_png", 198, 198, 0},
    {Bank::imageBank, 66, "A066_mode_analog_usa_m_console.png", "A066_mode_analog_usa_m_console_png", 198, 198, 0},
    {Bank::imageBank, 67, "A067_mode_analog_british_green.png", "A067_mode_analog_british_green_png", 198, 198, 0},
    {Bank::imageBank, 68, "A068_mode_analog_analog_plus.png", "A068_mode_analog_analog_plus_png", 198, 198, 0},
    {Bank::imageBank, 69, "A069_mode_analog_rich_buffer.png", "A069_mode_analog_rich_buffer_png", 198, 198, 0},
    {Bank::imageBank, 70, "A070_mode_analog_60s_surf.png", "A070_mode_analog_60s_surf_png", 198, 198, 0},
    {Bank::imageBank, 71, "A071_mode_analog_cheep_console.png", "A071_mode_analog_cheep_console_png", 198, 198, 0},
    {Bank::imageBank, 72, "A072_mode_glue_studio_console.png", "A072_mode_glue_studio_console_png", 198, 198, 0},
    {Bank::imageBank, 73, "A073_mode_glue_pop_tune.png", "A073_mode_glue_pop_tune_png", 198, 198, 0},
    {Bank::imageBank, 74, "A074_mode_glue_pumping.png", "A074_mode_glue_pumping_png", 198, 198, 0},
    {Bank::imageBank, 75, "A075_mode_glue_deep_bass.png", "A075_mode_glue_deep_bass_png", 198, 198, 0},
    {Bank::imageBank, 76, "A076_popup_comp.png", "A076_popup_comp_png", 312, 286, 0},
    {Bank::imageBank, 77, "A077_popup_drive.png", "A077_popup_drive_png", 328, 286, 0},
    {Bank::imageBank, 78, "A078_popup_analog.png", "A078_popup_analog_png", 328, 286, 0},
    {Bank::imageBank, 79, "A079_popup_glue.png", "A079_popup_glue_png", 328, 286, 0},
    {Bank::imageBank, 80, "A080_choice_comp_modern.png", "A080_choice_comp_modern_png", 234, 234, 0},
    {Bank::imageBank, 81, "A081_choice_comp_60s_fet.png", "A081_choice_comp_60s_fet_png", 234, 234, 0},
    {Bank::imageBank, 82, "A082_choice_comp_luxe_vca.png", "A082_choice_comp_luxe_vca_png", 234, 234, 0},
    {Bank::imageBank, 83, "A083_choice_comp_studio_master.png", "A083_choice_comp_studio_master_png", 234, 234, 0},
    {Bank::imageBank, 84, "A084_choice_comp_opto.png", "A084_choice_comp_opto_png", 234, 234, 0},
    {Bank::imageBank, 85, "A085_choice_comp_tube.png", "A085_choice_comp_tube_png", 234, 234, 0},
    {Bank::imageBank, 86, "A086_choice_drive_harmonic.png", "A086_choice_drive_harmonic_png", 236, 236, 0},
    {Bank::imageBank, 87, "A087_choice_drive_analog.png", "A087_choice_drive_analog_png", 236, 236, 0},
    {Bank::imageBank, 88, "A088_choice_drive_smoggy.png", "A088_choice_drive_smoggy_png", 236, 236, 0},
    {Bank::imageBank, 89, "A089_choice_drive_retro_tape.png", "A089_choice_drive_retro_tape_png", 236, 236, 0},
    {Bank::imageBank, 90, "A090_choice_drive_class_a_hot.png", "A090_choice_drive_class_a_hot_png", 236, 236, 0},
    {Bank::imageBank, 91, "A091_choice_drive_class_a_cool.png", "A091_choice_drive_class_a_cool_png", 236, 236, 0},
    {Bank::imageBank, 92, "A092_choice_analog_bypass.png", "A092_choice_analog_bypass_png", 234, 234, 0},
    {Bank::imageBank, 93, "A093_choice_analog_rich_buffer.png", "A093_choice_analog_rich_buffer_png", 234, 234, 0},
    {Bank::imageBank, 94, "A094_choice_analog_n_type.png", "A094_choice_analog_n_type_png", 234, 234, 0},
    {Bank::imageBank, 95, "A095_choice_analog_s_type.png", "A095_choice_analog_s_type_png", 234, 234, 0},
    {Bank::imageBank, 96, "A096_choice_analog_usa_m_console.png", "A096_choice_analog_usa_m_console_png", 234, 234, 0},
    {Bank::imageBank, 97, "A097_choice_analog_british_green.png", "A097_choice_analog_british_green_png", 234, 234, 0},
    {Bank::imageBank, 98, "A098_choice_analog_cheep_console.png", "A098_choice_analog_cheep_console_png", 234, 234, 0},
    {Bank::imageBank, 99, "A099_choice_analog_60s_surf.png", "A099_choice_analog_60s_surf_png", 234, 234, 0},
    {Bank::imageBank, 100, "A100_choice_analog_analog_plus.png", "A100_choice_analog_analog_plus_png", 234, 234, 0},
    {Bank::imageBank, 101, "A101_choice_glue_studio_console.png", "A101_choice_glue_studio_console_png", 236, 236, 0},
    {Bank::imageBank, 102, "A102_choice_glue_pumping.png", "A102_choice_glue_pumping_png", 236, 236, 0},
    {Bank::imageBank, 103, "A103_choice_glue_pop_tune.png", "A103_choice_glue_pop_tune_png", 236, 236, 0},
    {Bank::imageBank, 104, "A104_choice_glue_deep_bass.png", "A104_choice_glue_deep_bass_png", 236, 236, 0},
    {Bank::imageBank, 105, "A105_choice_hover_comp_modern.png", "A105_choice_hover_comp_modern_png", 234, 234, 0},
    {Bank::imageBank, 106, "A106_choice_hover_comp_60s_fet.png", "A106_choice_hover_comp_60s_fet_png", 234, 234, 0},
    {Bank::imageBank, 107, "A107_choice_hover_comp_luxe_vca.png", "A107_choice_hover_comp_luxe_vca_png", 234, 234, 0},
    {Bank::imageBank,
     108,
     "A108_choice_hover_comp_studio_master.png",
     "A108_choice_hover_comp_studio_master_png",
     234,
     234,
     0},
    {Bank::imageBank, 109, "A109_choice_hover_comp_opto.png", "A109_choice_hover_comp_opto_png", 234, 234, 0},
    {Bank::imageBank, 110, "A110_choice_hover_comp_tube.png", "A110_choice_hover_comp_tube_png", 234, 234, 0},
    {Bank::imageBank, 111, "A111_choice_hover_drive_harmonic.png", "A111_choice_hover_drive_harmonic_png", 236, 236, 0},
    {Bank::imageBank, 112, "A112_choice_hover_drive_analog.png", "A112_choice_hover_drive_analog_png", 236, 236, 0},
    {Bank::imageBank, 113, "A113_choice_hover_drive_smoggy.png", "A113_choice_hover_drive_smoggy_png", 236, 236, 0},
    {Bank::imageBank,
     114,
     "A114_choice_hover_drive_retro_tape.png",
     "A114_choice_hover_drive_retro_tape_png",
     236,
     236,
     0},
    {Bank::imageBank,
     115,
     "A115_choice_hover_drive_class_a_hot.png",
     "A115_choice_hover_drive_class_a_hot_png",
     236,
     236,
     0},
    {Bank::imageBank,
     116,
     "A116_choice_hover_drive_class_a_cool.png",
     "A116_choice_hover_drive_class_a_cool_png",
     236,
     236,
     0},
    {Bank::imageBank, 117, "A117_choice_hover_analog_bypass.png", "A117_choice_hover_analog_bypass_png", 234, 234, 0},
    {Bank::imageBank,
     118,
     "A118_choice_hover_analog_rich_buffer.png",
     "A118_choice_hover_analog_rich_buffer_png",
     234,
     234,
     0},
    {Bank::imageBank, 119, "A119_choice_hover_analog_n_type.png", "A119_choice_hover_analog_n_type_png", 234, 234, 0},
    {Bank::imageBank, 120, "A120_choice_hover_analog_s_type.png", "A120_choice_hover_analog_s_type_png", 234, 234, 0},
    {Bank::imageBank,
     121,
     "A121_choice_hover_analog_usa_m_console.png",
     "A121_choice_hover_analog_usa_m_console_png",
     234,
     234,
     0},
    {Bank::imageBank,
     122,
     "A122_choice_hover_analog_british_green.png",
     "A122_choice_hover_analog_british_green_png",
     234,
     234,
     0},
    {Bank::imageBank,
     123,
     "A123_choice_hover_analog_cheep_console.png",
     "A123_choice_hover_analog_cheep_console_png",
     234,
     234,
     0},
    {Bank::imageBank,
     124,
     "A124_choice_hover_analog_60s_surf.png",
     "A124_choice_hover_analog_60s_surf_png",
     234,
     234,
     0},
    {Bank::imageBank,
     125,
     "A125_choice_hover_analog_analog_plus.png",
     "A125_choice_hover_analog_analog_plus_png",
     234,
     234,
     0},
    {Bank::imageBank,
     126,
     "A126_choice_hover_glue_studio_console.png",
     "A126_choice_hover_glue_studio_console_png",
     236,
     236,
     0},
    {Bank::imageBank, 127, "A127_choice_hover_glue_pumping.png", "A127_choice_hover_glue_pumping_png", 236, 236, 0},
    {Bank::imageBank, 128, "A128_choice_hover_glue_pop_tune.png", "A128_choice_hover_glue_pop_tune_png", 236, 236, 0},
    {Bank::imageBank, 129, "A129_choice_hover_glue_deep_bass.png", "A129_choice_hover_glue_deep_bass_png", 236, 236, 0},
    {Bank::imageBank, 130, "A130_choice_small_comp_modern.png", "A130_choice_small_comp_modern_png", 115, 115, 0},
    {Bank::imageBank, 131, "A131_choice_small_comp_60s_fet.png", "A131_choice_small_comp_60s_fet_png", 117, 117, 0},
    {Bank::imageBank, 132, "A132_choice_small_comp_luxe_vca.png", "A132_choice_small_comp_luxe_vca_png", 115, 115, 0},
    {Bank::imageBank,
     133,
     "A133_choice_small_comp_studio_master.png",
     "A133_choice_small_comp_studio_master_png",
     117,
     117,
     0},
    {Bank::imageBank, 134, "A134_choice_small_comp_opto.png", "A134_choice_small_comp_opto_png", 117, 117, 0},
    {Bank::imageBank, 135, "A135_choice_small_comp_tube.png", "A135_choice_small_comp_tube_png", 117, 117, 0},
    {Bank::imageBank, 136, "A136_choice_small_drive_harmonic.png", "A136_choice_small_drive_harmonic_png", 117, 117, 0},
    {Bank::imageBank, 137, "A137_choice_small_drive_analog.png", "A137_choice_small_drive_analog_png", 117, 117, 0},
    {Bank::imageBank, 138, "A138_choice_small_drive_smoggy.png", "A138_choice_small_drive_smoggy_png", 117, 117, 0},
    {Bank::imageBank,
     139,
     "A139_choice_small_drive_retro_tape.png",
     "A139_choice_small_drive_retro_tape_png",
     116,
     116,
     0},
    {Bank::imageBank,
     140,
     "A140_choice_small_drive_class_a_hot.png",
     "A140_choice_small_drive_class_a_hot_png",
     117,
     117,
     0},
    {Bank::imageBank,
     141,
     "A141_choice_small_drive_class_a_cool.png",
     "A141_choice_small_drive_class_a_cool_png",
     117,
     117,
     0},
    {Bank::imageBank, 142, "A142_choice_small_analog_bypass.png", "A142_choice_small_analog_bypass_png", 116, 116, 0},
    {Bank::imageBank,
     143,
     "A143_choice_small_analog_rich_buffer.png",
     "A143_choice_small_analog_rich_buffer_png",
     117,
     117,
     0},
    {Bank::imageBank, 144, "A144_choice_small_analog_n_type.png", "A144_choice_small_analog_n_type_png", 115, 115, 0},
    {Bank::imageBank, 145, "A145_choice_small_analog_s_type.png", "A145_choice_small_analog_s_type_png", 115, 115, 0},
    {Bank::imageBank,
     146,
     "A146_choice_small_analog_usa_m_console.png",
     "A146_choice_small_analog_usa_m_console_png",
     115,
     115,
     0},
    {Bank::imageBank,
     147,
     "A147_choice_small_analog_british_green.png",
     "A147_choice_small_analog_british_green_png",
     115,
     115,
     0},
    {Bank::imageBank,
     148,
     "A148_choice_small_analog_cheep_console.png",
     "A148_choice_small_analog_cheep_console_png",
     117,
     117,
     0},
    {Bank::imageBank,
     149,
     "A149_choice_small_analog_60s_surf.png",
     "A149_choice_small_analog_60s_surf_png",
     117,
     117,
     0},
    {Bank::imageBank,
     150,
     "A150_choice_small_analog_analog_plus.png",
     "A150_choice_small_analog_analog_plus_png",
     117,
     117,
     0},
    {Bank::imageBank,
     151,
     "A151_choice_small_glue_studio_console.png",
     "A151_choice_small_glue_studio_console_png",
     117,
     117,
     0},
    {Bank::imageBank, 152, "A152_choice_small_glue_pumping.png", "A152_choice_small_glue_pumping_png", 117, 117, 0},
    {Bank::imageBank, 153, "A153_choice_small_glue_pop_tune.png", "A153_choice_small_glue_pop_tune_png", 117, 117, 0},
    {Bank::imageBank, 154, "A154_choice_small_glue_deep_bass.png", "A154_choice_small_glue_deep_bass_png", 117, 117, 0},
}};

inline constexpr std::array<Entry, imageBank2Size> imageBank2{{
    {Bank::imageBank2, 0, "B000_undo_redo_none.png", "B000_undo_redo_none_png", 128, 68, 0},
    {Bank::imageBank2, 1, "B001_undo_redo_undo.png", "B001_undo_redo_undo_png", 128, 68, 0},
    {Bank::imageBank2, 2, "B002_undo_redo_redo.png", "B002_undo_redo_redo_png", 128, 68, 0},
    {Bank::imageBank2, 3, "B003_undo_redo_both.png", "B003_undo_redo_both_png", 128, 68, 0},
    {Bank::imageBank2, 4, "B004_undo_pressed.png", "B004_undo_pressed_png", 128, 68, 0},
    {Bank::imageBank2, 5, "B005_undo_pressed_redo.png", "B005_undo_pressed_redo_png", 128, 68, 0},
    {Bank::imageBank2, 6, "B006_redo_pressed.png", "B006_redo_pressed_png", 128, 68, 0},
    {Bank::imageBank2, 7, "B007_redo_pressed_undo.png", "B007_redo_pressed_undo_png", 128, 68, 0},
    {Bank::imageBank2, 8, "B008_step.png", "B008_step_png", 128, 68, 0},
    {Bank::imageBank2, 9, "B009_step_previous.png", "B009_step_previous_png", 128, 68, 0},
    {Bank::imageBank2, 10, "B010_step_next.png", "B010_step_next_png", 128, 68, 0},
    {Bank::imageBank2, 11, "B011_slot_a.png", "B011_slot_a_png", 124, 68, 0},
    {Bank::imageBank2, 12, "B012_slot_a_pressed_in_b.png", "B012_slot_a_pressed_in_b_png", 124, 68, 0},
    {Bank::imageBank2, 13, "B013_slot_a_pressed_in_a.png", "B013_slot_a_pressed_in_a_png", 124, 68, 0},
    {Bank::imageBank2, 14, "B014_slot_b.png", "B014_slot_b_png", 124, 68, 0},
    {Bank::imageBank2, 15, "B015_slot_b_pressed_in_a.png", "B015_slot_b_pressed_in_a_png", 124, 68, 0},
    {Bank::imageBank2, 16, "B016_slot_b_pressed_in_b.png", "B016_slot_b_pressed_in_b_png", 124, 68, 0},
    {Bank::imageBank2, 17, "B017_copy_save.png", "B017_copy_save_png", 180, 68, 0},
    {Bank::imageBank2, 18, "B018_copy_pressed.png", "B018_copy_pressed_png", 180, 68, 0},
    {Bank::imageBank2, 19, "B019_save_pressed.png", "B019_save_pressed_png", 180, 68, 0},
    {Bank::imageBank2, 20, "B020_menu.png", "B020_menu_png", 66, 68, 0},
    {Bank::imageBank2, 21, "B021_menu_pressed.png", "B021_menu_pressed_png", 66, 68, 0},
    {Bank::imageBank2, 22, "B022_update_badge.png", "B022_update_badge_png", 52, 52, 0},
    {Bank::imageBank2, 23, "B023_graph_options.png", "B023_graph_options_png", 82, 82, 0},
    {Bank::imageBank2, 24, "B024_graph_options_pressed.png", "B024_graph_options_pressed_png", 82, 82, 0},
    {Bank::imageBank2, 25, "B025_layout_compact.png", "B025_layout_compact_png", 82, 82, 0},
    {Bank::imageBank2, 26, "B026_layout_compact_pressed.png", "B026_layout_compact_pressed_png", 82, 82, 0},
    {Bank::imageBank2, 27, "B027_sc_internal_on.png", "B027_sc_internal_on_png", 204, 80, 0},
    {Bank::imageBank2, 28, "B028_sc_internal_off.png", "B028_sc_internal_off_png", 204, 80, 0},
    {Bank::imageBank2, 29, "B029_sc_internal_pressed.png", "B029_sc_internal_pressed_png", 204, 80, 0},
    {Bank::imageBank2, 30, "B030_sc_external_on.png", "B030_sc_external_on_png", 204, 80, 0},
    {Bank::imageBank2, 31, "B031_sc_external_off.png", "B031_sc_external_off_png", 204, 80, 0},
    {Bank::imageBank2, 32, "B032_sc_external_pressed.png", "B032_sc_external_pressed_png", 204, 80, 0},
    {Bank::imageBank2, 33, "B033_sc_listen_on.png", "B033_sc_listen_on_png", 204, 80, 0},
    {Bank::imageBank2, 34, "B034_sc_listen_off.png", "B034_sc_listen_off_png", 204, 80, 0},
    {Bank::imageBank2, 35, "B035_sc_listen_pressed.png", "B035_sc_listen_pressed_png", 204, 80, 0},
    {Bank::imageBank2, 36, "B036_compact_sc_internal_on.png", "B036_compact_sc_internal_on_png", 204, 80, 0},
    {Bank::imageBank2, 37, "B037_compact_sc_internal_off.png", "B037_compact_sc_internal_off_png", 204, 80, 0},
    {Bank::imageBank2, 38, "B038_compact_sc_internal_pressed.png", "B038_compact_sc_internal_pressed_png", 204, 80, 0},
    {Bank::imageBank2, 39, "B039_compact_sc_external_on.png", "B039_compact_sc_external_on_png", 204, 80, 0},
    {Bank::imageBank2, 40, "B040_compact_sc_external_off.png", "B040_compact_sc_external_off_png", 204, 80, 0},
    {Bank::imageBank2, 41, "B041_compact_sc_external_pressed.png", "B041_compact_sc_external_pressed_png", 204, 80, 0},
    {Bank::imageBank2, 42, "B042_compact_sc_listen_on.png", "B042_compact_sc_listen_on_png", 204, 80, 0},
    {Bank::imageBank2, 43, "B043_compact_sc_listen_off.png", "B043_compact_sc_listen_off_png", 204, 80, 0},
    {Bank::imageBank2, 44, "B044_compact_sc_listen_pressed.png", "B044_compact_sc_listen_pressed_png", 204, 80, 0},
    {Bank::imageBank2, 45, "B045_layout_normal.png", "B045_layout_normal_png", 236, 80, 0},
    {Bank::imageBank2, 46, "B046_layout_normal_pressed.png", "B046_layout_normal_pressed_png", 236, 80, 0},
    {Bank::imageBank2, 47, "B047_auto_attack_on.png", "B047_auto_attack_on_png", 96, 56, 0},
    {Bank::imageBank2, 48, "B048_auto_attack_pressed.png", "B048_auto_attack_pressed_png", 96, 56, 0},
    {Bank::imageBank2, 49, "B049_auto_attack_off.png", "B049_auto_attack_off_png", 96, 56, 0},
    {Bank::imageBank2, 50, "B050_auto_release_on.png", "B050_auto_release_on_png", 96, 56, 0},
    {Bank::imageBank2, 51, "B051_auto_release_pressed.png", "B051_auto_release_pressed_png", 96, 56, 0},
    {Bank::imageBank2, 52, "B052_auto_release_off.png", "B052_auto_release_off_png", 96, 56, 0},
    {Bank::imageBank2, 53, "B053_lamp_auto_attack.png", "B053_lamp_auto_attack_png", 140, 98, 0},
    {Bank::imageBank2, 54, "B054_lamp_auto_release.png", "B054_lamp_auto_release_png", 140, 98, 0},
    {Bank::imageBank2, 55, "B055_bypass_off.png", "B055_bypass_off_png", 210, 158, 0},
    {Bank::imageBank2, 56, "B056_bypass_pressed.png", "B056_bypass_pressed_png", 210, 158, 0},
    {Bank::imageBank2, 57, "B057_bypass_on.png", "B057_bypass_on_png", 210, 158, 0},
    {Bank::imageBank2, 58, "B058_autogain_on.png", "B058_autogain_on_png", 204, 40, 0},
    {Bank::imageBank2, 59, "B059_autogain_off.png", "B059_autogain_off_png", 204, 40, 0},
    {Bank::imageBank2, 60, "B060_autogain_pressed.png", "B060_autogain_pressed_png", 204, 40, 0},
    {Bank::imageBank2, 61, "B061_feedback_on.png", "B061_feedback_on_png", 204, 40, 0},
    {Bank::imageBank2, 62, "B062_feedback_off.png", "B062_feedback_off_png", 204, 40, 0},
    {Bank::imageBank2, 63, "B063_feedback_pressed.png", "B063_feedback_pressed_png", 204, 40, 0},
    {Bank::imageBank2, 64, "B064_ms_mode_on.png", "B064_ms_mode_on_png", 204, 40, 0},
    {Bank::imageBank2, 65, "B065_ms_mode_off.png", "B065_ms_mode_off_png", 204, 40, 0},
    {Bank::imageBank2, 66, "B066_ms_mode_pressed.png", "B066_ms_mode_pressed_png", 204, 40, 0},
    {Bank::imageBank2, 67, "B067_stereo_link_on.png", "B067_stereo_link_on_png", 204, 40, 0},
    {Bank::imageBank2, 68, "B068_stereo_link_off.png", "B068_stereo_link_off_png", 204, 40, 0},
    {Bank::imageBank2, 69, "B069_stereo_link_pressed.png", "B069_stereo_link_pressed_png", 204, 40, 0},
    {Bank::imageBank2, 70, "B070_oversampling_on.png", "B070_oversampling_on_png", 204, 40, 0},
    {Bank::imageBank2, 71, "B071_oversampling_off.png", "B071_oversampling_off_png", 204, 40, 0},
    {Bank::imageBank2, 72, "B072_oversampling_pressed.png", "B072_oversampling_pressed_png", 204, 40, 0},
    {Bank::imageBank2, 73, "B073_lamp_switch.png", "B073_lamp_switch_png", 140, 98, 0},
    {Bank::imageBank2, 74, "B074_strip_threshold.png", "B074_strip_threshold_png", 140, 17810, 137},
    {Bank::imageBank2, 75, "B075_strip_ratio.png", "B075_strip_ratio_png", 134, 17810, 137},
    {Bank::imageBank2, 76, "B076_strip_attack.png", "B076_strip_attack_png", 130, 17810, 137},
    {Bank::imageBank2, 77, "B077_strip_release.png", "B077_strip_release_png", 130, 17810, 137},
    {Bank::imageBank2, 78, "B078_knob_attack_grey.png", "B078_knob_attack_grey_png", 130, 130, 0},
    {Bank::imageBank2, 79, "B079_knob_release_grey.png", "B079_knob_release_grey_png", 130, 130, 0},
    {Bank::imageBank2, 80, "B080_strip_punch.png", "B080_strip_punch_png", 130, 17810, 137},
    {Bank::imageBank2, 81, "B081_strip_groove.png", "B081_strip_groove_png", 130, 17810, 137},
    {Bank::imageBank2, 82, "B082_strip_imager.png", "B082_strip_imager_png", 130, 17810, 137},
    {Bank::imageBank2, 83, "B083_strip_output.png", "B083_strip_output_png", 136, 17810, 137},
    {Bank::imageBank2, 84, "B084_strip_preamp_mix.png", "B084_strip_preamp_mix_png", 130, 11102, 91},
    {Bank::imageBank2, 85, "B085_strip_glue_mix.png", "B085_strip_glue_mix_png", 114, 11648, 91},
    {Bank::imageBank2, 86, "B086_strip_master_mix.png", "B086_strip_master_mix_png", 101, 8736, 91},
    {Bank::imageBank2, 87, "B087_strip_input.png", "B087_strip_input_png", 124, 11284, 91},
    {Bank::imageBank2, 88, "B088_strip_sc_filter.png", "B088_strip_sc_filter_png", 124, 11284, 91},
    {Bank::imageBank2, 89, "B089_graph_reset.png", "B089_graph_reset_png", 112, 40, 1},
    {Bank::imageBank2, 90, "B090_graph_panel.png", "B090_graph_panel_png", 409, 207, 0},
    {Bank::imageBank2, 91, "B091_plate_wide.png", "B091_plate_wide_png", 288, 182, 0},
    {Bank::imageBank2, 92, "B092_plate_narrow.png", "B092_plate_narrow_png", 230, 182, 0},
    {Bank::imageBank2, 93, "B093_plate_medium.png", "B093_plate_medium_png", 252, 182, 0},
    {Bank::imageBank2, 94, "B094_value_threshold.png", "B094_value_threshold_png", 184, 84, 0},
    {Bank::imageBank2, 95, "B095_value_ratio.png", "B095_value_ratio_png", 170, 84, 0},
    {Bank::imageBank2, 96, "B096_value_attack.png", "B096_value_attack_png", 170, 84, 0},
    {Bank::imageBank2, 97, "B097_value_release.png", "B097_value_release_png", 172, 84, 0},
    {Bank::imageBank2, 98, "B098_value_punch.png", "B098_value_punch_png", 172, 84, 0},
    {Bank::imageBank2, 99, "B099_value_groove.png", "B099_value_groove_png", 170, 84, 0},
    {Bank::imageBank2, 100, "B100_value_imager.png", "B100_value_imager_png", 170, 84, 0},
    {Bank::imageBank2, 101, "B101_value_output.png", "B101_value_output_png", 170, 84, 0},
    {Bank::imageBank2, 102, "B102_value_preamp_mix.png", "B102_value_preamp_mix_png", 128, 66, 0},
    {Bank::imageBank2, 103, "B103_value_glue_mix.png", "B103_value_glue_mix_png", 126, 66, 0},
    {Bank::imageBank2, 104, "B104_value_master_mix.png", "B104_value_master_mix_png", 170, 66, 0},
    {Bank::imageBank2, 105, "B105_value_small.png", "B105_value_small_png", 114, 38, 0},
    {Bank::imageBank2, 106, "B106_value_slider.png", "B106_value_slider_png", 120, 38, 0},
    {Bank::imageBank2, 107, "B107_thumb_lookahead.png", "B107_thumb_lookahead_png", 46, 46, 0},
    {Bank::imageBank2, 108, "B108_fill_lookahead.png", "B108_fill_lookahead_png", 143, 8, 0},
    {Bank::imageBank2, 109, "B109_thumb_knee.png", "B109_thumb_knee_png", 46, 46, 0},
    {Bank::imageBank2, 110, "B110_fill_knee.png", "B110_fill_knee_png", 143, 8, 0},
    {Bank::imageBank2, 111, "B111_thumb_peak_rms.png", "B111_thumb_peak_rms_png", 46, 46, 0},
    {Bank::imageBank2, 112, "B112_fill_peak_rms.png", "B112_fill_peak_rms_png", 143, 8, 0},
    {Bank::imageBank2, 113, "B113_thumb_range.png", "B113_thumb_range_png", 46, 46, 0},
    {Bank::imageBank2, 114, "B114_fill_range.png", "B114_fill_range_png", 143, 8, 0},
    {Bank::imageBank2, 115, "B115_thumb_noise.png", "B115_thumb_noise_png", 46, 46, 0},
    {Bank::imageBank2, 116, "B116_fill_noise.png", "B116_fill_noise_png", 143, 8, 0},
}};

inline constexpr std::array<Entry, editorSize> editor{{
    {Bank::editor, 0, "background_floor30.png", "background_floor30_png", 870, 590, 0},
    {Bank::editor, 1, "background_floor50.png", "background_floor50_png", 870, 590, 0},
    {Bank::editor, 2, "background_floor40.png", "background_floor40_png", 870, 590, 0},
    {Bank::editor, 3, "background_floor20.png", "background_floor20_png", 870, 590, 0},
    {Bank::editor, 4, "background_compact.png", "background_compact_png", 870, 445, 0},
    {Bank::editor, 5, "panel_mono_normal.png", "panel_mono_normal_png", 1740, 1180, 0},
    {Bank::editor, 6, "panel_mono_compact.png", "panel_mono_compact_png", 1740, 890, 0},
    {Bank::editor, 7, "panel_stereo_normal.png", "panel_stereo_normal_png", 1740, 1180, 0},
    {Bank::editor, 8, "panel_stereo_compact.png", "panel_stereo_compact_png", 1740, 890, 0},
    {Bank::editor, 9, "overlay_compact_60.png", "overlay_compact_60_png", 1740, 890, 0},
    {Bank::editor, 10, "overlay_compact_50.png", "overlay_compact_50_png", 1740, 890, 0},
    {Bank::editor, 11, "overlay_compact_40.png", "overlay_compact_40_png", 1740, 890, 0},
    {Bank::editor, 12, "overlay_compact_30.png", "overlay_compact_30_png", 1740, 890, 0},
    {Bank::editor, 13, "overlay_compact_20.png", "overlay_compact_20_png", 1740, 890, 0},
    {Bank::editor, 14, "overlay_compact_10.png", "overlay_compact_10_png", 1740, 890, 0},
    {Bank::editor, 15, "preset_list_normal.png", "preset_list_normal_png", 712, 1008, 0},
    {Bank::editor, 16, "preset_list_compact.png", "preset_list_compact_png", 707, 893, 0},
    {Bank::editor, 17, "preset_list_locks_normal.png", "preset_list_locks_normal_png", 1018, 1008, 0},
    {Bank::editor, 18, "preset_list_locks_compact.png", "preset_list_locks_compact_png", 1013, 893, 0},
    {Bank::editor, 19, "options_panel.png", "options_panel_png", 1740, 842, 0},
    {Bank::editor, 20, "notice_2022.png", "notice_2022_png", 288, 30, 0},
    {Bank::editor, 21, "notice_2023.png", "notice_2023_png", 288, 30, 0},
    {Bank::editor, 22, "notice_2024.png", "notice_2024_png", 288, 30, 0},
    {Bank::editor, 23, "notice_2025.png", "notice_2025_png", 288, 30, 0},
    {Bank::editor, 24, "notice_2026.png", "notice_2026_png", 288, 30, 0},
    {Bank::editor, 25, "notice_2027.png", "notice_2027_png", 288, 30, 0},
    {Bank::editor, 26, "notice_2028.png", "notice_2028_png", 288, 30, 0},
    {Bank::editor, 27, "notice_2029.png", "notice_2029_png", 288, 30, 0},
}};

// Indices into ArtManifest::editor.
namespace EditorPicture
{
inline constexpr int backgroundFloor30 = 0; // -60, -30 and any other floor
inline constexpr int backgroundFloor50 = 1;
inline constexpr int backgroundFloor40 = 2;
inline constexpr int backgroundFloor20 = 3; // -20 and -10
inline constexpr int backgroundCompact = 4;
inline constexpr int panelMonoNormal = 5;
inline constexpr int panelMonoCompact = 6;
inline constexpr int panelStereoNormal = 7;
inline constexpr int panelStereoCompact = 8;
inline constexpr int overlayCompactFloor60 = 9; // then -50, -40, -30, -20, -10
inline constexpr int presetListNormal = 15;     // preset list panel backgrounds; the wider two
inline constexpr int presetListCompact = 16;    // leave room for the lock panel at the right
inline constexpr int presetListLocksNormal = 17;
inline constexpr int presetListLocksCompact = 18;
inline constexpr int optionsPanel = 19;
inline constexpr int notice2022 = 20; // then one per year to 2029
} // namespace EditorPicture

// Image_Bank members of the normal-layout meter-scale overlays, floors -10 to -60.
inline constexpr int meterScaleOverlayFloor10 = 29;
inline constexpr int meterScaleOverlayFloor60 = 34;

// The floors in the order of the overlay lists: -60, -50, -40, -30, -20, -10.
inline constexpr std::array<int, 6> meterFloors{-60, -50, -40, -30, -20, -10};

inline constexpr int editorBackgroundForFloor (int floorDb)
{
    return floorDb == -50                       ? EditorPicture::backgroundFloor50
           : floorDb == -40                     ? EditorPicture::backgroundFloor40
           : (floorDb == -20 || floorDb == -10) ? EditorPicture::backgroundFloor20
                                                : EditorPicture::backgroundFloor30;
}

// Image_Bank member of the normal-layout overlay for a floor (-30 for any other value).
inline constexpr int meterScaleOverlayForFloor (int floorDb)
{
    for (std::size_t i = 0; i < meterFloors.size(); ++i)
        if (meterFloors[i] == floorDb)
            return meterScaleOverlayFloor60 - (int) i;
    return meterScaleOverlayForFloor (-30);
}

// Index into ArtManifest::editor of the compact overlay for a floor (-30 for any other value).
inline constexpr int compactOverlayForFloor (int floorDb)
{
    for (std::size_t i = 0; i < meterFloors.size(); ++i)
        if (meterFloors[i] == floorDb)
            return EditorPicture::overlayCompactFloor60 + (int) i;
    return compactOverlayForFloor (-30);
}

// The preset list panel's background for the lock panel's state and the panel's size mode.
inline constexpr int presetListBackground (bool lockPanelShown, int sizeMode)
{
    return lockPanelShown
               ? (sizeMode == 1 ? EditorPicture::presetListLocksNormal : EditorPicture::presetListLocksCompact)
               : (sizeMode == 1 ? EditorPicture::presetListNormal : EditorPicture::presetListCompact);
}

inline constexpr int panelArtwork (bool mono, bool compact)
{
    return mono ? (compact ? EditorPicture::panelMonoCompact : EditorPicture::panelMonoNormal)
                : (compact ? EditorPicture::panelStereoCompact : EditorPicture::panelStereoNormal);
}
} // namespace ArtManifest
