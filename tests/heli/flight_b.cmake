# Turn Indicator, Compass, Attitude, ADF and HSI: their callbacks and records
# driven directly with a host service table of the tests' own, and the built
# QR410_Instruments module driven, and where the build draws drawn, through
# `panelhost probe`.
add_library(heli_flight_b_direct STATIC
    ${PROJECT_SOURCE_DIR}/heli/frame/frame.cpp
    ${PROJECT_SOURCE_DIR}/heli/flight/turn_indicator.cpp
    ${PROJECT_SOURCE_DIR}/heli/flight/compass.cpp
    ${PROJECT_SOURCE_DIR}/heli/flight/attitude.cpp
    ${PROJECT_SOURCE_DIR}/heli/flight/adf.cpp
    ${PROJECT_SOURCE_DIR}/heli/flight/hsi.cpp)
target_include_directories(heli_flight_b_direct PUBLIC "${PROJECT_SOURCE_DIR}")

add_area_test(heli_flight_b_callbacks_test flight_b_callbacks_test.cpp flight_b_fake_host.cpp)
target_link_libraries(heli_flight_b_callbacks_test PRIVATE heli_flight_b_direct)

add_area_test(heli_flight_b_records_test flight_b_records_test.cpp flight_b_fake_host.cpp)
target_link_libraries(heli_flight_b_records_test PRIVATE heli_flight_b_direct)

add_area_test(heli_flight_b_probe_test flight_b_probe_test.cpp)
target_link_libraries(heli_flight_b_probe_test PRIVATE test_support)
add_dependencies(heli_flight_b_probe_test QR410_Instruments panelhost)

if(TARGET panelhost_draw)
    add_area_test(heli_flight_b_render_test flight_b_render_test.cpp)
    target_link_libraries(heli_flight_b_render_test PRIVATE test_support test_pictures)
    add_dependencies(heli_flight_b_render_test QR410_Instruments panelhost)
endif()
