# Airspeed, Altimeter, Vertical_Speed, Clock and Radio_Alt.
#
# Through `panelhost probe` on the built module: the element chains as the
# host runs them, the edge cases of each instrument, failures, knob events
# and clicks, values that are not numbers, and, where the build draws, the
# pictures, whose marks must stand under the pointers.
add_area_test(heli_air_data_clock_radio_alt_probe_test
    ${CMAKE_CURRENT_LIST_DIR}/air_data_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/radio_alt_test.cpp)
target_link_libraries(heli_air_data_clock_radio_alt_probe_test PRIVATE heli_probe)
add_dependencies(heli_air_data_clock_radio_alt_probe_test QR410_Instruments panelhost)

if(TARGET panelhost_draw)
    add_area_test(heli_air_data_clock_radio_alt_dials_test ${CMAKE_CURRENT_LIST_DIR}/air_data_clock_radio_alt_dials_test.cpp)
    target_link_libraries(heli_air_data_clock_radio_alt_dials_test PRIVATE heli_probe test_pictures)
    add_dependencies(heli_air_data_clock_radio_alt_dials_test QR410_Instruments panelhost)
endif()

# The callbacks through the module's objects, where the host cannot show
# the fault: two records sharing one lag state, and the readout written into
# host buffers of any size.
add_area_test(heli_air_data_clock_callbacks_test ${CMAKE_CURRENT_LIST_DIR}/air_data_clock_callbacks_test.cpp)
target_link_libraries(heli_air_data_clock_callbacks_test PRIVATE QR410_Instruments_objects)
