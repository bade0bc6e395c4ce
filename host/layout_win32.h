/* layout_win32.h - the layout of every record in the 32-bit Windows build,
   as a table of compile-time checks.

   The records are plain C structs with natural alignment: 4-byte integers
   and pointers on 4-byte boundaries, doubles (and the records that hold
   them) on 8-byte ones, as the Windows compilers lay them out. The table
   writes every size and field offset out, so that the layout a module file
   is built with cannot move without a change here. host/gauges.h includes
   it in the 32-bit Windows build. */
#ifndef HOST_LAYOUT_WIN32_H
#define HOST_LAYOUT_WIN32_H

#include <stddef.h>

#ifdef __cplusplus
// C++ spells the check static_assert as a keyword. Both spellings take a constant condition and a
// string literal and emit neither code nor data, so the table costs a module nothing at run time.
#define GAUGE_LAYOUT_CHECK(condition, text) static_assert(condition, text)
#else
// A C compiler reaches this branch, since host/gauges.h can be included from C as well.
// _Static_assert is the C11 keyword and works without <assert.h>.
#define GAUGE_LAYOUT_CHECK(condition, text) _Static_assert(condition, text)
#endif
// The # operator turns the arguments into text as they are written, and the neighbouring literals
// join into one message. For PIXPOINT and 8 a failed check stops the build with "PIXPOINT is 8
// bytes", which is the expected size and not the one found.
#define GAUGE_RECORD_SIZE(record, bytes) GAUGE_LAYOUT_CHECK(sizeof(record) == (bytes), #record " is " #bytes " bytes")
// Sizes alone would miss two fields of equal width that change places, since the total stays the
// same; the offset catches that. For PIXBOX, w and 8 the message reads "PIXBOX.w lies at 8".
#define GAUGE_FIELD_AT(record, field, offset)                                                                          \
    GAUGE_LAYOUT_CHECK(offsetof(record, field) == (offset), #record "." #field " lies at " #offset)

/*                record                   bytes */
// clang-format off
GAUGE_RECORD_SIZE(PIXPOINT,                  8);
GAUGE_RECORD_SIZE(PIXSIZE,                   8);
GAUGE_RECORD_SIZE(PIXBOX,                   16);
GAUGE_RECORD_SIZE(VAR_VALUE,                 8);
// Two 4-byte integers and two 8-byte values: 4 + 4 + 8 + 8 = 24. The values give the record 8-byte
// alignment, which is what opens the gaps in the element records that hold it.
GAUGE_RECORD_SIZE(MODULE_VAR,               24);
// 4 + 4 plus a 4-byte pointer makes 12. With 8-byte pointers it would be 16, so these numbers hold
// for 32-bit builds alone.
GAUGE_RECORD_SIZE(FAILURE_RECORD,           12);
GAUGE_RECORD_SIZE(NONLINEARITY,             24);
// Nine fields, two of them 8-byte points: 7 × 4 + 2 × 8 = 44. Nothing in the header needs more
// than 4-byte alignment, so it is not padded to 48, and what follows it in an element record may
// start at 44.
GAUGE_RECORD_SIZE(ELEMENT_HEADER,           44);
GAUGE_RECORD_SIZE(ELEMENT_STATIC_IMAGE,     44);
GAUGE_RECORD_SIZE(ELEMENT_NEEDLE,          104);
GAUGE_RECORD_SIZE(SELECTION,                12);
// The last field ends at 176 + 4 = 180, but the MODULE_VAR array gives the record 8-byte
// alignment, so four bytes of tail padding bring it to 184.
GAUGE_RECORD_SIZE(ELEMENT_STRING,          184);
GAUGE_RECORD_SIZE(ELEMENT_SLIDER,          128);
GAUGE_RECORD_SIZE(ELEMENT_ICON,            104);
// Ends in tail padding too: the second callback takes 136 to 140, and the size is rounded up to
// the next multiple of 8.
GAUGE_RECORD_SIZE(ELEMENT_MOVING_IMAGE,    144);
GAUGE_RECORD_SIZE(ELEMENT_SPRITE,          192);
GAUGE_RECORD_SIZE(MOUSERECT,                40);
// Nineteen fields of 4 bytes, integers and pointers alike, so 19 × 4 = 76 with no padding. A field
// added anywhere changes this number, and one added before the end also moves the offsets after
// it.
GAUGE_RECORD_SIZE(GAUGEHDR,                 76);
GAUGE_RECORD_SIZE(GAUGESLINKAGE,            28);
GAUGE_RECORD_SIZE(IMPORT_ENTRY,             12);
GAUGE_RECORD_SIZE(GAUGESIMPORT,             24);
// Two integers and eleven function pointers: 13 × 4 = 52.
GAUGE_RECORD_SIZE(PANELS,                   52);

/*             record                  field                  offset */
GAUGE_FIELD_AT(PIXPOINT,               x,                           0);
GAUGE_FIELD_AT(PIXPOINT,               y,                           4);

GAUGE_FIELD_AT(PIXSIZE,                w,                           0);
GAUGE_FIELD_AT(PIXSIZE,                h,                           4);

GAUGE_FIELD_AT(PIXBOX,                 x,                           0);
GAUGE_FIELD_AT(PIXBOX,                 y,                           4);
GAUGE_FIELD_AT(PIXBOX,                 w,                           8);
GAUGE_FIELD_AT(PIXBOX,                 h,                          12);

GAUGE_FIELD_AT(MODULE_VAR,             id,                          0);
GAUGE_FIELD_AT(MODULE_VAR,             reserved,                    4);
// The id and the reserved word fill the first eight bytes, so the value is aligned without a
// hidden gap. On little-endian Windows the low half that var_int32 reads is the four bytes at 8.
GAUGE_FIELD_AT(MODULE_VAR,             var_value,                   8);
GAUGE_FIELD_AT(MODULE_VAR,             var_old,                    16);

GAUGE_FIELD_AT(FAILURE_RECORD,         key,                         0);
GAUGE_FIELD_AT(FAILURE_RECORD,         action,                      4);
GAUGE_FIELD_AT(FAILURE_RECORD,         active,                      8);

GAUGE_FIELD_AT(NONLINEARITY,           point,                       0);
GAUGE_FIELD_AT(NONLINEARITY,           value,                       8);
GAUGE_FIELD_AT(NONLINEARITY,           degrees,                    16);

GAUGE_FIELD_AT(ELEMENT_HEADER,         element_type,                0);
GAUGE_FIELD_AT(ELEMENT_HEADER,         resource_id,                 4);
GAUGE_FIELD_AT(ELEMENT_HEADER,         position,                    8);
GAUGE_FIELD_AT(ELEMENT_HEADER,         previous_position,          16);
GAUGE_FIELD_AT(ELEMENT_HEADER,         image_flags,                24);
GAUGE_FIELD_AT(ELEMENT_HEADER,         special_instrumentation,    28);
GAUGE_FIELD_AT(ELEMENT_HEADER,         failures,                   32);
GAUGE_FIELD_AT(ELEMENT_HEADER,         next_element,               36);
GAUGE_FIELD_AT(ELEMENT_HEADER,         previous_element,           40);

// The header is the first member and so lies at 0. A PIXPOINT needs 4-byte alignment only, so it
// follows directly at 44.
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         offset,                     44);
// The offset point ends at 44 + 8 = 52, which is not a multiple of 8, so four unnamed bytes push
// the variable record to 56.
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         source_var,                 56);
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         update_cb,                  80);
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         nonlinearity,               84);
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         nonlinearity_count,         88);
// This word fills 92 to 96, so the double after it is aligned without compiler padding.
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         reserved,                   92);
GAUGE_FIELD_AT(ELEMENT_NEEDLE,         max_degrees_per_tick,       96);

GAUGE_FIELD_AT(SELECTION,              id,                          0);
GAUGE_FIELD_AT(SELECTION,              first,                       4);
GAUGE_FIELD_AT(SELECTION,              last,                        8);

// Here the variable records come straight after the header, so the gap is 44 to 48. The three of
// them take 3 × 24 = 72 bytes, which puts the callback at 120.
GAUGE_FIELD_AT(ELEMENT_STRING,         source_var,                 48);
GAUGE_FIELD_AT(ELEMENT_STRING,         update_cb,                 120);
GAUGE_FIELD_AT(ELEMENT_STRING,         box,                       124);
GAUGE_FIELD_AT(ELEMENT_STRING,         char_count,                132);
GAUGE_FIELD_AT(ELEMENT_STRING,         fg_color,                  136);
GAUGE_FIELD_AT(ELEMENT_STRING,         bg_color,                  140);
GAUGE_FIELD_AT(ELEMENT_STRING,         hilite_color,              144);
GAUGE_FIELD_AT(ELEMENT_STRING,         font_name,                 148);
GAUGE_FIELD_AT(ELEMENT_STRING,         font_weight,               152);
GAUGE_FIELD_AT(ELEMENT_STRING,         font_charset,              156);
// One byte of charset at 156 and these three bring the next 32-bit field to 160.
GAUGE_FIELD_AT(ELEMENT_STRING,         pad,                       157);
GAUGE_FIELD_AT(ELEMENT_STRING,         draw_text_flags,           160);
GAUGE_FIELD_AT(ELEMENT_STRING,         selections,                164);
GAUGE_FIELD_AT(ELEMENT_STRING,         string,                    168);
GAUGE_FIELD_AT(ELEMENT_STRING,         string_size,               172);
GAUGE_FIELD_AT(ELEMENT_STRING,         reserved,                  176);

GAUGE_FIELD_AT(ELEMENT_SLIDER,         source_x,                   48);
GAUGE_FIELD_AT(ELEMENT_SLIDER,         update_x_cb,                72);
// The callback ends at 76 and the double waits until 80. The y half repeats the pattern 40 bytes
// further on: 88, 112, 120.
GAUGE_FIELD_AT(ELEMENT_SLIDER,         scale_x,                    80);
GAUGE_FIELD_AT(ELEMENT_SLIDER,         source_y,                   88);
GAUGE_FIELD_AT(ELEMENT_SLIDER,         update_y_cb,               112);
GAUGE_FIELD_AT(ELEMENT_SLIDER,         scale_y,                   120);

GAUGE_FIELD_AT(ELEMENT_ICON,           source_var,                 48);
GAUGE_FIELD_AT(ELEMENT_ICON,           update_cb,                  72);
GAUGE_FIELD_AT(ELEMENT_ICON,           switch_type,                76);
GAUGE_FIELD_AT(ELEMENT_ICON,           picture_count,              80);
// Callback, switch type and picture count run from 72 to 84, so four bytes of padding precede this
// double.
GAUGE_FIELD_AT(ELEMENT_ICON,           scale,                      88);
GAUGE_FIELD_AT(ELEMENT_ICON,           offset,                     96);

GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   source_x,                   48);
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   min_x,                      72);
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   max_x,                      80);
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   update_x_cb,                88);
// Four bytes of padding follow the x callback, which ends at 92. The y axis then repeats the x
// layout 48 bytes later.
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   source_y,                   96);
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   min_y,                     120);
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   max_y,                     128);
GAUGE_FIELD_AT(ELEMENT_MOVING_IMAGE,   update_y_cb,               136);

GAUGE_FIELD_AT(ELEMENT_SPRITE,         offset,                     44);
// The offset point fills 44 to 52, and the first double starts at the next multiple of 8.
GAUGE_FIELD_AT(ELEMENT_SPRITE,         texture_scale_x,            56);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         texture_scale_y,            64);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         source_x,                   72);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         update_x_cb,                96);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         scale_x,                   104);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         source_y,                  112);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         update_y_cb,               136);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         scale_y,                   144);
// The three axes have the same shape of variable, callback, padding and scale, 40 bytes each: they
// start at 72, 112 and 152, and the last ends at 192.
GAUGE_FIELD_AT(ELEMENT_SPRITE,         source_angle,              152);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         update_angle_cb,           176);
GAUGE_FIELD_AT(ELEMENT_SPRITE,         scale_angle,               184);

GAUGE_FIELD_AT(MOUSERECT,              rect_type,                   0);
// The box is held in place, not by pointer, and its 16 bytes put the cursor at 20.
GAUGE_FIELD_AT(MOUSERECT,              box,                         4);
GAUGE_FIELD_AT(MOUSERECT,              cursor,                     20);
GAUGE_FIELD_AT(MOUSERECT,              help_id,                    24);
GAUGE_FIELD_AT(MOUSERECT,              mouse_flags,                28);
GAUGE_FIELD_AT(MOUSERECT,              event_id,                   32);
GAUGE_FIELD_AT(MOUSERECT,              mouse_function,             36);

GAUGE_FIELD_AT(GAUGEHDR,               header_version,              0);
GAUGE_FIELD_AT(GAUGEHDR,               reserved0,                   4);
GAUGE_FIELD_AT(GAUGEHDR,               gauge_name,                  8);
GAUGE_FIELD_AT(GAUGEHDR,               elements,                   12);
// The seven routine pointers run from 16 to 40. Query, initialize, update, draw and kill share one
// signature, so the compiler would accept one of them in another's place, and exchanging two
// leaves the size at 76; these rows show such a move.
GAUGE_FIELD_AT(GAUGEHDR,               query_routine,              16);
GAUGE_FIELD_AT(GAUGEHDR,               install_routine,            20);
GAUGE_FIELD_AT(GAUGEHDR,               initialize_routine,         24);
GAUGE_FIELD_AT(GAUGEHDR,               update_routine,             28);
GAUGE_FIELD_AT(GAUGEHDR,               generate_routine,           32);
GAUGE_FIELD_AT(GAUGEHDR,               draw_routine,               36);
GAUGE_FIELD_AT(GAUGEHDR,               kill_routine,               40);
GAUGE_FIELD_AT(GAUGEHDR,               size_x_mm,                  44);
GAUGE_FIELD_AT(GAUGEHDR,               size_y_mm,                  48);
GAUGE_FIELD_AT(GAUGEHDR,               mouse_rect,                 52);
GAUGE_FIELD_AT(GAUGEHDR,               gauge_callback,             56);
GAUGE_FIELD_AT(GAUGEHDR,               user_data,                  60);
GAUGE_FIELD_AT(GAUGEHDR,               reserved1,                  64);
GAUGE_FIELD_AT(GAUGEHDR,               parameters,                 68);
GAUGE_FIELD_AT(GAUGEHDR,               usage,                      72);

GAUGE_FIELD_AT(GAUGESLINKAGE,          module_id,                   0);
GAUGE_FIELD_AT(GAUGESLINKAGE,          module_init,                 4);
GAUGE_FIELD_AT(GAUGESLINKAGE,          module_deinit,               8);
GAUGE_FIELD_AT(GAUGESLINKAGE,          flags,                      12);
GAUGE_FIELD_AT(GAUGESLINKAGE,          priority,                   16);
GAUGE_FIELD_AT(GAUGESLINKAGE,          module_version,             20);
GAUGE_FIELD_AT(GAUGESLINKAGE,          gauges,                     24);

GAUGE_FIELD_AT(IMPORT_ENTRY,           id,                          0);
GAUGE_FIELD_AT(IMPORT_ENTRY,           reserved,                    4);
GAUGE_FIELD_AT(IMPORT_ENTRY,           table,                       8);

GAUGE_FIELD_AT(GAUGESIMPORT,           panels,                      0);
// The second entry starts where the first ends, 12 bytes on, with no gap. That lets the host step
// through the record as an array of IMPORT_ENTRY until it meets id 0.
GAUGE_FIELD_AT(GAUGESIMPORT,           end,                        12);

GAUGE_FIELD_AT(PANELS,                 version,                     0);
GAUGE_FIELD_AT(PANELS,                 reserved,                    4);
// Module code calls a service through the pointer at its offset in a table that the host filled,
// so both sides must agree on the slots. The nth service, counted from 0, lies at 8 + 4n:
// element_list_kill is number 10, at 48. A service inserted in the middle would shift the ones
// after it, while one added at the end would start at 52 and leave these rows as they are.
GAUGE_FIELD_AT(PANELS,                 lookup_var,                  8);
GAUGE_FIELD_AT(PANELS,                 register_var_by_name,       12);
GAUGE_FIELD_AT(PANELS,                 unregister_var_by_name,     16);
GAUGE_FIELD_AT(PANELS,                 element_list_query,         20);
GAUGE_FIELD_AT(PANELS,                 element_list_install,       24);
GAUGE_FIELD_AT(PANELS,                 element_list_initialize,    28);
GAUGE_FIELD_AT(PANELS,                 element_list_update,        32);
GAUGE_FIELD_AT(PANELS,                 element_list_generate,      36);
GAUGE_FIELD_AT(PANELS,                 element_list_plot,          40);
GAUGE_FIELD_AT(PANELS,                 element_list_erase,         44);
GAUGE_FIELD_AT(PANELS,                 element_list_kill,          48);
// clang-format on

#undef GAUGE_FIELD_AT
#undef GAUGE_RECORD_SIZE
#undef GAUGE_LAYOUT_CHECK

#endif /* HOST_LAYOUT_WIN32_H */
