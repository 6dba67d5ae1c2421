#pragma once

// Host of the product web site as the messages that name the site and the
// links that open its pages in the browser show it. The web client's own
// requests go to the address in the settings instead (VornelNet::baseUrl). A
// macro, so that text tables can join it to their string literals at compile
// time.
#define QM_WEB_HOST "www.quillmoss.app"

constexpr char kWebHost[] = QM_WEB_HOST;
