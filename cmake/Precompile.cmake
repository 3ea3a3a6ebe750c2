# Precompiled headers: most of a file's compile time goes to reading the Qt,
# GoogleTest and standard headers again. A build through ccache goes without
# them, since ccache cannot cache a file compiled with one.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(pagora_pch_default OFF)
else()
    set(pagora_pch_default ON)
endif()
option(PAGORA_PCH "Precompile the Qt, GoogleTest and standard headers" ${pagora_pch_default})

set(pagora_pch_std <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <filesystem>
    <functional> <map> <memory> <mutex> <optional> <stdexcept> <string> <thread> <vector>)
set(pagora_pch_gui ${pagora_pch_std} <QColor> <QImage> <QPainter> <QPainterPath> <QRect>
    <QString>)
set(pagora_pch_widgets ${pagora_pch_gui} <QApplication> <QEvent> <QKeyEvent> <QMouseEvent>
    <QPointer> <QTimer> <QWidget>)

# pagora_precompile(TARGET gui|widgets [TEST]): TEST adds GoogleTest.
function(pagora_precompile target kind)
    if(NOT PAGORA_PCH)
        return()
    endif()
    set(headers ${pagora_pch_${kind}})
    if(ARGN STREQUAL "TEST")
        list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Targets compiled with the same flags share one: pagora_share_precompiled(FROM TARGET...).
function(pagora_share_precompiled from)
    if(NOT PAGORA_PCH)
        return()
    endif()
    foreach(target ${ARGN})
        target_precompile_headers(${target} REUSE_FROM ${from})
    endforeach()
endfunction()
