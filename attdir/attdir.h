// attdir.h - the attitude director indicator "attdir" of qlm_attdir.
//
// One gauge, one chain of 33 bitmap elements: the face, the DH lamp, then an
// unlit and a lit copy of the instrument (sphere, bank pointer, command bars,
// glideslope and lateral deviation, radio-height tape, inclinometer, warning
// flags and shutter). attdir_layout.cpp holds the records and the chain
// routines, attdir_update.cpp what the instrument does before each update.
//
// Where everything stands, and the chain positions by name: attdir_geometry.h.
#pragma once

#include "attdir/attdir_geometry.h"
#include "host/gauges.h"

// The gauge header; its element list holds the chain root.
extern GAUGEHDR attdir_gauge_header;

// The seven gauge routines: each passes the chain root to the host.
void GAUGE_CALL attdir_query(void);
void GAUGE_CALL attdir_install(uint32_t resource_handle);
void GAUGE_CALL attdir_initialize(void);
void GAUGE_CALL attdir_update(void);
void GAUGE_CALL attdir_generate(uint32_t phase);
void GAUGE_CALL attdir_draw(void);
void GAUGE_CALL attdir_kill(void);

// Walks `steps` next-element links from `start` and sets (hide) or clears
// (show) `bits` in the image flags of the element reached. Returns that
// element, or null, changing nothing, when the chain ends first.
ELEMENT_HEADER* hide_chain_element(ELEMENT_HEADER* start, uint32_t steps, uint32_t bits);
ELEMENT_HEADER* show_chain_element(ELEMENT_HEADER* start, uint32_t steps, uint32_t bits);

// Publishes the decision height on install (2), releases it on removal (12),
// and before each update pass (6) sets power, lighting, lamp and flags.
void GAUGE_CALL attdir_callback(GAUGEHDR* gauge, int32_t service_code, uint32_t extra);

// The radio-height tape: its vertical value (the height above ground, which
// the lamp also uses) and its horizontal value (the tape never moves sideways).
double GAUGE_CALL radio_height_callback(ELEMENT_MOVING_IMAGE* element);
double GAUGE_CALL tape_x_callback(ELEMENT_MOVING_IMAGE* element);

// The pitch that the sphere and the command bars show, held to +-43 degrees.
double GAUGE_CALL pitch_limit_callback(ELEMENT_SPRITE* element);
