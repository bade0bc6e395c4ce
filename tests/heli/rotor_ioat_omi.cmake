# The rotor tachometer, the outside-air-temperature readout and the marker
# lamps: their records and callbacks through the module's objects, the built
# module through `panelhost probe`, and, where the build draws, the drawn
# gauges.
add_area_test(heli_rotor_ioat_omi_test rotor_ioat_omi_test.cpp)
target_link_libraries(heli_rotor_ioat_omi_test PRIVATE QR410_Instruments_objects)

add_area_test(heli_rotor_ioat_omi_probe_test rotor_ioat_omi_probe_test.cpp)
target_link_libraries(heli_rotor_ioat_omi_probe_test PRIVATE heli_probe)
add_dependencies(heli_rotor_ioat_omi_probe_test QR410_Instruments panelhost)

if(TARGET panelhost_draw)
    add_area_test(heli_rotor_ioat_omi_render_test rotor_ioat_omi_render_test.cpp)
    target_link_libraries(heli_rotor_ioat_omi_render_test PRIVATE heli_probe test_pictures)
    add_dependencies(heli_rotor_ioat_omi_render_test QR410_Instruments panelhost)
endif()
