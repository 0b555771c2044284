# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

# Puts the style, the page's script, the module and the worker's script
# into the page's HTML, making one file that needs nothing else:
#   cmake -DPAGE_DIR=web/page -DSCRIPTS=scripts -DVERSION=1.2.3
#         [-DTHREAD_WORKER=veltral-module.worker.js] -DOUTPUT=veltral.html
#         -P make_page.cmake
# PAGE_DIR holds the HTML and the style, SCRIPTS the scripts as they go in:
# page.js, module.js and worker.js.
# THREAD_WORKER is the worker file of the module's threads, in the build on
# threads; the page makes its threads' workers from it.
cmake_minimum_required(VERSION 3.25)

file(READ ${PAGE_DIR}/veltral.html html)
file(READ ${PAGE_DIR}/veltral.css style)
file(READ ${SCRIPTS}/page.js page_script)
file(READ ${SCRIPTS}/module.js module)
file(READ ${SCRIPTS}/worker.js worker)
set(thread_worker "")
if(THREAD_WORKER)
  file(READ ${THREAD_WORKER} thread_worker)
endif()
foreach(part style page_script module worker thread_worker)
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
string(REPLACE "/*@THREAD_WORKER@*/" "${thread_worker}" html "${html}")
string(REPLACE "/*@PAGE@*/" "${page_script}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
