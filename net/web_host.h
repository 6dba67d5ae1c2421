#pragma once

// Host of the product web site. The web client builds its requests from it and
// the messages that name the site show it, so both always agree. A macro, so
// that text tables can join it to their string literals at compile time.
#define QM_WEB_HOST "www.quillmoss.app"

constexpr char kWebHost[] = QM_WEB_HOST;
