# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

# Puts the style, the page's script, the module and the worker's script
# into the page's HTML, making one file that needs nothing else:
#   cmake -DPAGE_DIR=web/page -DMODULE=veltral-module.js -DVERSION=1.2.3
#         -DOUTPUT=veltral.html -P make_page.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${PAGE_DIR}/veltral.html html)
file(READ ${PAGE_DIR}/veltral.css style)
file(READ ${PAGE_DIR}/page.js page_script)
file(READ ${MODULE} module)
file(READ ${PAGE_DIR}/worker.js worker)
foreach(part style page_script module worker)
  # Inside an HTML element a script ends at the first "</script", and
  # "<!--" would change how the rest of it is read.
  foreach(marker "</script" "<!--")
    string(FIND "${${part}}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "make_page: the ${part} holds ${marker}")
    endif()
  endforeach()
endforeach()
string(REPLACE "@VERSION@" "${VERSION}" html "${html}")
string(REPLACE "/*@STYLE@*/" "${style}" html "${html}")
string(REPLACE "/*@MODULE@*/" "${module}" html "${html}")
string(REPLACE "/*@WORKER@*/" "${worker}" html "${html}")
string(REPLACE "/*@PAGE@*/" "${page_script}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
