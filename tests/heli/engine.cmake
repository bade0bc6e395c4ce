# The Delta NG gauge and the eight engine and systems needle gauges, with
# the frame's numeric helpers: their records and callbacks driven directly
# through the module's objects with the tests' fake host, and the built
# module driven through `panelhost probe`.
add_area_test(heli_frame_test frame_test.cpp ${PROJECT_SOURCE_DIR}/heli/frame/frame.cpp)

add_area_test(heli_delta_ng_test delta_ng_test.cpp)
target_link_libraries(heli_delta_ng_test PRIVATE QR410_Instruments_objects test_fake_host)
add_area_test(heli_needle_gauges_test needle_gauges_test.cpp)
target_link_libraries(heli_needle_gauges_test PRIVATE QR410_Instruments_objects test_fake_host)

# The built module file through `panelhost probe`: the gauges' chains,
# clicks, failures and values beyond any range, and, where the build draws,
# their dials drawn.
add_area_test(heli_engine_probe_test engine_probe_test.cpp)
target_link_libraries(heli_engine_probe_test PRIVATE heli_probe)
add_dependencies(heli_engine_probe_test QR410_Instruments panelhost)

if(TARGET panelhost_draw)
    add_area_test(heli_engine_dial_test engine_dial_test.cpp)
    target_link_libraries(heli_engine_dial_test PRIVATE heli_probe test_pictures)
    add_dependencies(heli_engine_dial_test QR410_Instruments panelhost)
endif()
