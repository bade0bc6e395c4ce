/* gauges.h - the boundary between a gauge module and the panel host.

   A gauge module is a shared library that exports two records, `Linkage` and
   `ImportTable`, and nothing else of its own (on Linux also the resource
   directory that the build generates). The host reads `Linkage` to find the
   module's gauges, puts its table of panel services into `ImportTable`'s entry
   0x0F, and from then on drives each gauge through its header: it reads the
   variables named in the element records, calls the element callbacks, calls
   the gauge callback with service codes, delivers clicks and draws.

   Every record here is plain C layout. A module fills them as initialised
   statics; the host fills the fields marked "host" while a gauge is shown.
   Values are doubles; a 32-bit integer variable arrives in the low half of
   the 64-bit value field.

   The order below is the order in which a module meets the boundary: calling
   convention and ids, geometry, variables, failures, the element records,
   mouse rectangles, the gauge header, the module descriptor, the service
   table, the exported symbols, and small inline helpers. */
#ifndef HOST_GAUGES_H
#define HOST_GAUGES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- calling convention and exports ----------------------------------------- */

/* Every function that crosses the boundary, in either direction, is declared
   with GAUGE_CALL: stdcall on 32-bit Windows, the platform default elsewhere. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define GAUGE_CALL __stdcall
#else
#define GAUGE_CALL
#endif

#if defined(_WIN32)
#define GAUGE_EXPORT __declspec(dllexport)
#else
#define GAUGE_EXPORT __attribute__((visibility("default")))
#endif

// clang-format off
#define GAUGE_MODULE_ID          0x13u /* Linkage.module_id of every gauge module  */
#define IMPORT_ID_PANELS         0x0Fu /* ImportTable entry that holds the services */
#define IMPORT_ID_END            0x00u

/* Image flags. Bits not named here belong to the host. */
#define IMAGE_TRANSPARENT        0x00000001u /* pure black pixels are not drawn          */
#define IMAGE_ERASE              0x00000002u
#define IMAGE_BRIGHT             0x00000004u /* not dimmed under panel lights            */
#define IMAGE_IGNORED_BY_HOST    0x00000080u /* a host option this host leaves alone   */
#define IMAGE_LIT                0x00004000u /* drawn in the lamp tint under panel lights */
#define IMAGE_HIDDEN             0x40000000u /* this element alone is not drawn          */
// clang-format on

/* Gauge callback service codes. */
#define GAUGE_SERVICE_INSTALL    2
#define GAUGE_SERVICE_PRE_UPDATE 6
#define GAUGE_SERVICE_REMOVE     12

/* Named-variable type codes accepted by register_var_by_name. */
// clang-format off
#define NAMED_VAR_INT32          19 /* storage is one 32-bit integer */
// clang-format on

/* ---- geometry ---------------------------------------------------------------- */

typedef struct PIXPOINT {
    int32_t x, y;
} PIXPOINT;
// clang-format off
typedef struct PIXSIZE  { int32_t w, h; } PIXSIZE;
typedef struct PIXBOX   { int32_t x, y, w, h; } PIXBOX;
// clang-format on

/* ---- variables ----------------------------------------------------------------- */

/* The value field: a double, or a 32-bit integer in the low half of `bits`. */
typedef union VAR_VALUE {
    double   n;
    uint64_t bits;
} VAR_VALUE;

/* A variable record names a simulator variable by its token. The module sets
   only `id`; lookup_var fills `var_value`. An element's variable records are
   its value slots: after the update pass each holds the value that the host
   read or that the slot's callback returned. */
typedef struct MODULE_VAR {
    // clang-format off
    int32_t   id;        /* token; 0 = no variable                       */
    int32_t   reserved;  /* host                                         */
    VAR_VALUE var_value;
    VAR_VALUE var_old;   /* host: the value before the latest read        */
    // clang-format on
} MODULE_VAR;

/* ---- failures -------------------------------------------------------------------- */

// clang-format off
#define FAILURE_ACTION_NONE      0
#define FAILURE_ACTION_FREEZE    1 /* the element keeps the values of its last pass */
#define FAILURE_ACTION_ZERO      2 /* its source variables read as 0                */
#define FAILURE_ACTION_NO_DRAW   3 /* it is not drawn                               */
// clang-format on

/* A list of failure records ends with the record whose key is 0. */
typedef struct FAILURE_RECORD {
    int32_t                 key;
    int32_t                 action;
    const volatile uint8_t* active; /* host: non-zero while the failure is active */
} FAILURE_RECORD;

/* One point of a needle's dial scale: the needle points at `point` (dial
   pixels) when its value equals `value`. `degrees` is free for the module's
   own calibration tables. */
typedef struct NONLINEARITY {
    PIXPOINT point;
    double   value;
    double   degrees;
} NONLINEARITY;

/* ---- elements ---------------------------------------------------------------------- */

/* The kind of an element record. (Windows names a type ELEMENT_TYPE of its
   own, in <winioctl.h>.) */
typedef enum GAUGE_ELEMENT_TYPE {
    ELEMENT_TYPE_STATIC_IMAGE = 0,
    ELEMENT_TYPE_NEEDLE       = 1,
    ELEMENT_TYPE_STRING       = 2,
    ELEMENT_TYPE_SLIDER       = 3,
    ELEMENT_TYPE_ICON         = 4,
    ELEMENT_TYPE_MOVING_IMAGE = 5,
    ELEMENT_TYPE_SPRITE       = 6
} GAUGE_ELEMENT_TYPE;

struct ELEMENT_HEADER;
typedef struct ELEMENT_HEADER* ELEMENT_LIST; /* entries of a null-terminated list */

/* The head that every element record starts with. */
typedef struct ELEMENT_HEADER {
    // clang-format off
    int32_t                 element_type;      /* GAUGE_ELEMENT_TYPE               */
    int32_t                 resource_id;       /* bitmap id; -1 = none             */
    PIXPOINT                position;          /* dial pixels, origin top left     */
    PIXPOINT                previous_position; /* host                             */
    uint32_t                image_flags;
    uint32_t                special_instrumentation;
    FAILURE_RECORD*         failures;          /* null, or a list ended by key 0   */
    ELEMENT_LIST*           next_element;      /* null, or a null-terminated list  */
    struct ELEMENT_HEADER*  previous_element;  /* host                             */
    // clang-format on
} ELEMENT_HEADER;

typedef struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header;
} ELEMENT_STATIC_IMAGE;

struct ELEMENT_NEEDLE;
typedef double(GAUGE_CALL* NEEDLE_CALLBACK)(struct ELEMENT_NEEDLE* element);

/* Turns its bitmap clockwise about `offset` (bitmap pixels), which sits on
   the element position, by its value in degrees; with a nonlinearity table
   it points at the dial point that the table interpolates for the value. */
typedef struct ELEMENT_NEEDLE {
    // clang-format off
    ELEMENT_HEADER   header;
    PIXPOINT         offset;
    MODULE_VAR       source_var;
    NEEDLE_CALLBACK  update_cb;
    NONLINEARITY*    nonlinearity;
    int32_t          nonlinearity_count;
    int32_t          reserved;
    double           max_degrees_per_tick; /* 0 = no limit */
    // clang-format on
} ELEMENT_NEEDLE;

/* A selection range of a string element's text (character indices). A list
   ends with an all-zero entry. */
typedef struct SELECTION {
    int32_t id;
    int32_t first;
    int32_t last;
} SELECTION;

struct ELEMENT_STRING;
typedef double(GAUGE_CALL* STRING_CALLBACK)(struct ELEMENT_STRING* element);

/* Text drawn in a box. The host provides the buffer: `string` points at
   `string_size` bytes, and a callback writes at most that many, NUL included
   (element_string_printf below does so). The callback's result replaces the
   first source variable's value. */
typedef struct ELEMENT_STRING {
    // clang-format off
    ELEMENT_HEADER   header;
    MODULE_VAR       source_var[3];
    STRING_CALLBACK  update_cb;
    PIXSIZE          box;
    int32_t          char_count;
    uint32_t         fg_color;        /* Windows COLORREF 0x00BBGGRR */
    uint32_t         bg_color;
    uint32_t         hilite_color;
    const char*      font_name;
    int32_t          font_weight;
    uint8_t          font_charset;
    uint8_t          pad[3];
    uint32_t         draw_text_flags; /* DT_* below                   */
    SELECTION*       selections;      /* null, or ended by all zero   */
    char*            string;          /* host                         */
    uint32_t         string_size;     /* host: capacity in bytes      */
    uint32_t         reserved;
    // clang-format on
} ELEMENT_STRING;

/* DrawText flags of string elements: the names and values of <winuser.h>,
   spelt as it spells them, so that either header may come first. */
#ifndef DT_TOP
// clang-format off
#define DT_TOP          0x00000000
#define DT_CENTER       0x00000001
#define DT_RIGHT        0x00000002
#define DT_VCENTER      0x00000004
#define DT_BOTTOM       0x00000008
#define DT_WORDBREAK    0x00000010
#define DT_SINGLELINE   0x00000020
// clang-format on
#endif

/* Windows COLORREF from red, green, blue. */
#define GAUGE_RGB(r, g, b)                                                                                             \
    ((uint32_t)(((uint32_t)(r)&0xFFu) | (((uint32_t)(g)&0xFFu) << 8) | (((uint32_t)(b)&0xFFu) << 16)))

struct ELEMENT_SLIDER;
typedef double(GAUGE_CALL* SLIDER_CALLBACK)(struct ELEMENT_SLIDER* element);

/* Its bitmap at the position shifted by (x × scale_x, y × scale_y) pixels. */
typedef struct ELEMENT_SLIDER {
    ELEMENT_HEADER  header;
    MODULE_VAR      source_x;
    SLIDER_CALLBACK update_x_cb;
    double          scale_x;
    MODULE_VAR      source_y;
    SLIDER_CALLBACK update_y_cb;
    double          scale_y;
} ELEMENT_SLIDER;

struct ELEMENT_ICON;
typedef double(GAUGE_CALL* ICON_CALLBACK)(struct ELEMENT_ICON* element);

/* Shows picture n (bitmap resource_id + n) for the value n; -1 shows none.
   A one-picture icon shows its picture for 0 and for 1. */
typedef struct ELEMENT_ICON {
    ELEMENT_HEADER header;
    MODULE_VAR     source_var;
    ICON_CALLBACK  update_cb;
    int32_t        switch_type;
    int32_t        picture_count;
    double         scale;
    double         offset;
} ELEMENT_ICON;

struct ELEMENT_MOVING_IMAGE;
typedef double(GAUGE_CALL* MOVING_IMAGE_CALLBACK)(struct ELEMENT_MOVING_IMAGE* element);

/* An image seen through its mask (bitmap resource_id + 1, top left at the
   position); each axis maps its value range [min, max] onto the image. */
typedef struct ELEMENT_MOVING_IMAGE {
    ELEMENT_HEADER        header;
    MODULE_VAR            source_x;
    double                min_x;
    double                max_x;
    MOVING_IMAGE_CALLBACK update_x_cb;
    MODULE_VAR            source_y;
    double                min_y;
    double                max_y;
    MOVING_IMAGE_CALLBACK update_y_cb;
} ELEMENT_MOVING_IMAGE;

struct ELEMENT_SPRITE;
typedef double(GAUGE_CALL* SPRITE_CALLBACK)(struct ELEMENT_SPRITE* element);

/* A texture seen through its mask (bitmap resource_id + 1, top left at the
   position), centred on `offset`, shifted by (x × scale_x, y × scale_y)
   texture pixels in its own frame and turned by angle × scale_angle degrees
   counterclockwise about the offset point. */
typedef struct ELEMENT_SPRITE {
    ELEMENT_HEADER  header;
    PIXPOINT        offset;
    double          texture_scale_x;
    double          texture_scale_y;
    MODULE_VAR      source_x;
    SPRITE_CALLBACK update_x_cb;
    double          scale_x;
    MODULE_VAR      source_y;
    SPRITE_CALLBACK update_y_cb;
    double          scale_y;
    MODULE_VAR      source_angle;
    SPRITE_CALLBACK update_angle_cb;
    double          scale_angle;
} ELEMENT_SPRITE;

/* ---- mouse rectangles ------------------------------------------------------------- */

typedef enum MOUSE_RECT_TYPE {
    MOUSE_RECT_EOL        = 0, /* end of the list   */
    MOUSE_RECT_PARENT     = 1,
    MOUSE_RECT_CHILD      = 2,
    MOUSE_RECT_END_PARENT = 3
} MOUSE_RECT_TYPE;

#define CURSOR_NONE      (-1)
#define CURSOR_UPARROW   1
#define CURSOR_DOWNARROW 2
#define CURSOR_HAND      5

/* Mouse flags. A child rectangle's flags are the mouse events it answers; its
   callback is handed the flags of the event that happened. A press event
   names its button; with MOUSE_DOWN_REPEAT it is a repeat of that press
   while the button is held on the rectangle (the knob keeps stepping), and
   only a rectangle that names both bits answers it. */
#define MOUSE_LEFTSINGLE  0x20000000u
#define MOUSE_DOWN_REPEAT 0x00200000u

#define MOUSE_RIGHTSINGLE  0x80000000u /* the right button pressed                 */
#define MOUSE_MIDDLESINGLE 0x40000000u /* the middle button pressed                */
#define MOUSE_LEFTDOUBLE   0x04000000u /* the second press of a left double click  */
#define MOUSE_LEFTDRAG     0x00800000u /* moved while the left button is held      */

/* Called for a click in a child rectangle; `point` is in dial pixels.
   Returns 0. */
typedef int32_t(GAUGE_CALL* MOUSE_FUNCTION)(PIXPOINT* point, uint32_t mouse_flags);

typedef struct MOUSERECT {
    int32_t        rect_type; /* MOUSE_RECT_TYPE                                  */
    PIXBOX         box;       /* dial pixels                                      */
    int32_t        cursor;
    int32_t        help_id;
    uint32_t       mouse_flags;
    uint32_t       event_id; /* sent to the host when there is no callback      */
    MOUSE_FUNCTION mouse_function;
} MOUSERECT;

/* ---- the gauge header -------------------------------------------------------------- */

struct GAUGEHDR;
typedef void(GAUGE_CALL* GAUGE_CALLBACK)(struct GAUGEHDR* gauge, int32_t service_code, uint32_t extra);
typedef void(GAUGE_CALL* QUERY_ROUTINE)(void);
typedef void(GAUGE_CALL* INSTALL_ROUTINE)(uint32_t resource_handle);
typedef void(GAUGE_CALL* INITIALIZE_ROUTINE)(void);
typedef void(GAUGE_CALL* UPDATE_ROUTINE)(void);
typedef void(GAUGE_CALL* GENERATE_ROUTINE)(uint32_t phase);
typedef void(GAUGE_CALL* DRAW_ROUTINE)(void);
typedef void(GAUGE_CALL* KILL_ROUTINE)(void);

/* A gauge. Where the seven routines are given the host calls them at each
   phase and they pass a root to the element-list services; where they are
   null the host runs each phase over `elements` itself. */
typedef struct GAUGEHDR {
    int32_t            header_version;
    int32_t            reserved0;
    const char*        gauge_name;
    ELEMENT_LIST*      elements; /* null-terminated; the first entry is the root */
    QUERY_ROUTINE      query_routine;
    INSTALL_ROUTINE    install_routine;
    INITIALIZE_ROUTINE initialize_routine;
    UPDATE_ROUTINE     update_routine;
    GENERATE_ROUTINE   generate_routine;
    DRAW_ROUTINE       draw_routine;
    KILL_ROUTINE       kill_routine;
    uint32_t           size_x_mm;  /* default width on the panel  */
    uint32_t           size_y_mm;  /* 0 = from the width          */
    MOUSERECT*         mouse_rect; /* ended by MOUSE_RECT_EOL     */
    GAUGE_CALLBACK     gauge_callback;
    uint32_t           user_data;
    uint32_t           reserved1;
    const char*        parameters;
    const char*        usage;
} GAUGEHDR;

/* ---- the module descriptor ------------------------------------------------------------ */

typedef void(GAUGE_CALL* MODULE_ROUTINE)(void);

typedef struct GAUGESLINKAGE {
    uint32_t       module_id; /* GAUGE_MODULE_ID                */
    MODULE_ROUTINE module_init;
    MODULE_ROUTINE module_deinit;
    uint32_t       flags;
    uint32_t       priority;
    uint32_t       module_version;
    GAUGEHDR**     gauges; /* null-terminated, in panel order */
} GAUGESLINKAGE;

typedef struct IMPORT_ENTRY {
    uint32_t id;
    uint32_t reserved;
    void*    table;
} IMPORT_ENTRY;

/* Read by the host as a list of entries up to the one whose id is 0. */
typedef struct GAUGESIMPORT {
    IMPORT_ENTRY panels; /* id IMPORT_ID_PANELS; table filled by the host */
    IMPORT_ENTRY end;    /* id IMPORT_ID_END                               */
} GAUGESIMPORT;

/* ---- the host's services ---------------------------------------------------------------- */

typedef struct PANELS {
    uint32_t version;
    uint32_t reserved;
    void(GAUGE_CALL* lookup_var)(MODULE_VAR* var);
    int32_t(GAUGE_CALL* register_var_by_name)(void* storage, int32_t type, const char* name);
    void(GAUGE_CALL* unregister_var_by_name)(const char* name);
    void(GAUGE_CALL* element_list_query)(ELEMENT_HEADER* root);
    void(GAUGE_CALL* element_list_install)(ELEMENT_HEADER* root, uint32_t resource_handle);
    void(GAUGE_CALL* element_list_initialize)(ELEMENT_HEADER* root);
    void(GAUGE_CALL* element_list_update)(ELEMENT_HEADER* root);
    void(GAUGE_CALL* element_list_generate)(ELEMENT_HEADER* root, uint32_t phase);
    void(GAUGE_CALL* element_list_plot)(ELEMENT_HEADER* root);
    void(GAUGE_CALL* element_list_erase)(ELEMENT_HEADER* root);
    void(GAUGE_CALL* element_list_kill)(ELEMENT_HEADER* root);
} PANELS;

#define PANELS_VERSION 1u

/* ---- resources (non-Windows builds) ------------------------------------------------------ */

/* A Windows build carries its bitmaps as real resources. Elsewhere the build
   embeds them into the module file and exports this directory of them. */
#define RESOURCE_TYPE_BITMAP     2u
#define RESOURCE_TYPE_VERSION    16u
#define RESOURCE_DIRECTORY_MAGIC 0x53455247u /* "GRES" */

typedef struct RESOURCE_ENTRY {
    uint32_t       type;
    uint32_t       id;
    uint32_t       language;
    uint32_t       size;
    const uint8_t* data;
} RESOURCE_ENTRY;

typedef struct RESOURCE_DIRECTORY {
    uint32_t              magic;
    uint32_t              count;
    const RESOURCE_ENTRY* entries;
} RESOURCE_DIRECTORY;

/* ---- values ------------------------------------------------------------------------------- */

/* The value of a variable record as a double, and as the 32-bit integer in
   the low half of its value field. */
static inline double  var_double(const MODULE_VAR* var) { return var->var_value.n; }
static inline int32_t var_int32(const MODULE_VAR* var)
{
    return (int32_t)(uint32_t)(var->var_value.bits & 0xFFFFFFFFu);
}
static inline uint32_t var_uint32(const MODULE_VAR* var) { return (uint32_t)(var->var_value.bits & 0xFFFFFFFFu); }

/* A computed double as memory holds it. Policy: every value that a
   comparison, a conversion to an integer or the host sees is a stored one.
   x87 arithmetic (the 32-bit Windows build) keeps intermediate results in
   80-bit registers, where a value may compare unequal with the same value
   once stored; the round trip through memory rounds it to a double.
   Elsewhere it changes nothing. */
static inline double stored_double(double v)
{
    volatile double stored = v;
    return stored;
}

/* Floating-point to integer, defined for every input: NaN gives 0, values
   beyond the range are held at its ends. A plain cast of such a value is
   undefined behaviour. The stored double is converted. */
static inline int32_t trunc_to_int32(double computed)
{
    const double v = stored_double(computed);
    if (v != v) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return (int32_t)v;
}
static inline int64_t trunc_to_int64(double computed)
{
    const double v = stored_double(computed);
    if (v != v) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return (int64_t)v;
}

/* Names of the exported symbols. */
#define LINKAGE_SYMBOL      "Linkage"
#define IMPORT_TABLE_SYMBOL "ImportTable"
#define RESOURCES_SYMBOL    "ModuleResources"

#if !defined(GAUGE_HOST_SIDE)
/* Module side only: the panel host includes this header with GAUGE_HOST_SIDE
   defined and meets these symbols through the module file. */

/* ---- the exported symbols ------------------------------------------------------------------- */

extern GAUGE_EXPORT GAUGESLINKAGE Linkage;
extern GAUGE_EXPORT GAUGESIMPORT  ImportTable;
#if !defined(_WIN32)
extern GAUGE_EXPORT const RESOURCE_DIRECTORY ModuleResources;
#endif

/* ---- inline helpers for module code ------------------------------------------------------------ */

static inline const PANELS* gauge_panels(void) { return (const PANELS*)ImportTable.panels.table; }

static inline void    lookup_var(MODULE_VAR* var) { gauge_panels()->lookup_var(var); }
static inline int32_t register_var_by_name(void* storage, int32_t type, const char* name)
{
    return gauge_panels()->register_var_by_name(storage, type, name);
}
static inline void unregister_var_by_name(const char* name) { gauge_panels()->unregister_var_by_name(name); }
static inline void element_list_query(ELEMENT_HEADER* root) { gauge_panels()->element_list_query(root); }
static inline void element_list_install(ELEMENT_HEADER* root, uint32_t resource_handle)
{
    gauge_panels()->element_list_install(root, resource_handle);
}
static inline void element_list_initialize(ELEMENT_HEADER* root) { gauge_panels()->element_list_initialize(root); }
static inline void element_list_update(ELEMENT_HEADER* root) { gauge_panels()->element_list_update(root); }
static inline void element_list_generate(ELEMENT_HEADER* root, uint32_t phase)
{
    gauge_panels()->element_list_generate(root, phase);
}
static inline void element_list_plot(ELEMENT_HEADER* root) { gauge_panels()->element_list_plot(root); }
static inline void element_list_kill(ELEMENT_HEADER* root) { gauge_panels()->element_list_kill(root); }

#endif /* !GAUGE_HOST_SIDE */

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The 32-bit Windows build checks every record against its written-out
   layout. */
#if defined(_WIN32) && !defined(_WIN64)
#include "host/layout_win32.h"
#endif

#if defined(__cplusplus) && !defined(GAUGE_HOST_SIDE)
#include <cstdarg>
#include <cstdio>

/* Formats into a string element's host buffer, never past its capacity; the
   text is cut where it does not fit. A missing buffer is left alone. */
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
static inline void
element_string_printf(ELEMENT_STRING* element, const char* format, ...)
{
    if (element == nullptr || element->string == nullptr || element->string_size == 0) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(element->string, element->string_size, format, args);
    va_end(args);
}
#endif

#endif /* HOST_GAUGES_H */
