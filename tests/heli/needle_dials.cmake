# Airspeed and Vertical_Speed as needle dials (heli/frame/needle_dial.h):
# their records, made from their rows, read directly through the module's
# objects.
add_area_test(heli_air_data_records_test air_data_records_test.cpp)
target_link_libraries(heli_air_data_records_test PRIVATE QR410_Instruments_objects test_fake_host)
