# Turn Indicator, Compass, Attitude, ADF and HSI: their callbacks and records
# driven directly through the module's objects with the tests' fake host, and
# the built QR410_Instruments module driven and drawn through `panelhost probe`.
add_area_test(heli_attitude_navigation_callbacks_test attitude_navigation_callbacks_test.cpp)
target_link_libraries(heli_attitude_navigation_callbacks_test PRIVATE QR410_Instruments_objects test_fake_host)

add_area_test(heli_attitude_navigation_records_test attitude_navigation_records_test.cpp)
target_link_libraries(heli_attitude_navigation_records_test PRIVATE QR410_Instruments_objects test_fake_host)

add_area_test(heli_attitude_navigation_probe_test attitude_navigation_probe_test.cpp)
target_link_libraries(heli_attitude_navigation_probe_test PRIVATE heli_probe)
add_dependencies(heli_attitude_navigation_probe_test QR410_Instruments panelhost)

if(TARGET panelhost_draw)
    add_area_test(heli_attitude_navigation_render_test attitude_navigation_render_test.cpp)
    target_link_libraries(heli_attitude_navigation_render_test PRIVATE heli_probe test_pictures)
    add_dependencies(heli_attitude_navigation_render_test QR410_Instruments panelhost)
endif()
