# cmake --install into a fresh prefix, then the installed program must find its own
# assets (none named by the environment) and the desktop must find its entry and icon.
#     cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file bin/deepdrop share/applications/deepdrop.desktop
        share/icons/hicolor/256x256/apps/deepdrop.png
        share/deepdrop/assets/settings/LevelDesigner.json
        share/deepdrop/generated-assets/art/block_atlas.png
        share/deepdrop/assets/settings/LocalizationDB.json
        share/deepdrop/assets/fonts/NotoSans-Regular.ttf
        share/deepdrop/assets/fonts/NotoSansCJK-Regular.ttc)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/deepdrop.desktop" entry)
if(NOT entry MATCHES "Exec=${PREFIX}/bin/deepdrop\n")
    message(FATAL_ERROR "the desktop entry does not run the installed program:\n${entry}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DEEPDROP_ASSETS --unset=DEEPDROP_GENERATED_ASSETS
            "${PREFIX}/bin/deepdrop" --headless --frames 2 --data-dir "${PREFIX}/data"
    RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the installed program failed (${ran}):\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
