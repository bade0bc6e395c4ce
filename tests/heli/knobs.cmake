# The records of Airspeed, Altimeter, Vertical_Speed, Clock and Radio_Alt
# that only the simulator reads (knob mouse lists, maximum speeds, the DH
# lamp, the Clock readout) and the module's Linkage, read directly; and the
# knobs' mouse events through `panelhost probe` on the built module.
add_area_test(heli_knob_records_test ${CMAKE_CURRENT_LIST_DIR}/knob_records_test.cpp)
target_link_libraries(heli_knob_records_test PRIVATE QR410_Instruments_objects)

add_area_test(heli_knob_events_test ${CMAKE_CURRENT_LIST_DIR}/knob_events_test.cpp)
target_link_libraries(heli_knob_events_test PRIVATE heli_probe)
add_dependencies(heli_knob_events_test QR410_Instruments panelhost)
