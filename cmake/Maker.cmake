# Who makes Quorbis: shown by the about box and the splash screen.
set(QUORBIS_MAKER_COMPANY "Quorbis Project" CACHE STRING "Maker's company name")
set(QUORBIS_MAKER_COPYRIGHT "Copyright (C) 2026 Quorbis Project" CACHE STRING "Maker's copyright line")
set(QUORBIS_COPYRIGHT_YEARS "Copyright (C) 2026" CACHE STRING "Copyright years on the splash screen")
set(QUORBIS_MAKER_SITE "http://quorbis.example.org/" CACHE STRING "Maker's web site address")
set(QUORBIS_PRODUCT_PAGE "http://quorbis.example.org/quorbis/" CACHE STRING "Product page on the maker's site")
set(QUORBIS_MAKER_MAIL "quorbis@example.org" CACHE STRING "Maker's mail address")
