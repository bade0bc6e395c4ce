# The module's bitmaps (id, size, depth, language) and version strings, read
# from the built module file through the host's module reader.
add_area_test(heli_bitmaps_test ${CMAKE_CURRENT_LIST_DIR}/bitmaps_test.cpp)
target_link_libraries(heli_bitmaps_test PRIVATE test_support)
add_dependencies(heli_bitmaps_test QR410_Instruments)
