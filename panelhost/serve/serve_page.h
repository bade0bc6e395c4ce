// serve_page.h - the page of `panelhost serve`: serve_page.html, embedded
// into the program when it is built (cmake/embed_text.cmake).
#pragma once

namespace panelhost {

extern const char serve_page_html[];

} // namespace panelhost
