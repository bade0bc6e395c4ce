# The rotor tachometer, the outside-air-temperature readout and the marker
# lamps: their sources linked directly, the built module through
# `panelhost probe`, and, where the build draws, the drawn gauges.
add_area_test(heli_rotor_panels_test rotor_panels_test.cpp
    ${PROJECT_SOURCE_DIR}/heli/engine/rotor.cpp
    ${PROJECT_SOURCE_DIR}/heli/engine/ioat.cpp
    ${PROJECT_SOURCE_DIR}/heli/engine/omi_lights.cpp
    ${PROJECT_SOURCE_DIR}/heli/frame/frame.cpp)

add_area_test(heli_rotor_panels_probe_test rotor_panels_probe_test.cpp)
target_link_libraries(heli_rotor_panels_probe_test PRIVATE test_support)
add_dependencies(heli_rotor_panels_probe_test QR410_Instruments panelhost)

if(TARGET panelhost_draw)
    add_area_test(heli_rotor_panels_render_test rotor_panels_render_test.cpp)
    target_link_libraries(heli_rotor_panels_render_test PRIVATE test_support test_pictures)
    add_dependencies(heli_rotor_panels_render_test QR410_Instruments panelhost)
endif()
