# What the installers are made of, for packaging/ and for the tests that build
# an older package to upgrade from: the version and product name of the
# programs' version block, the files every edition installs, and
# gk_add_msi(), which builds a Windows Installer package with wixl from
# Product.wxs.in.
find_program(GK_WIXL wixl)
find_program(GK_MSIBUILD msibuild)

file(READ ${PROJECT_SOURCE_DIR}/res/Program.rc gk_rc)
if(NOT gk_rc MATCHES "PRODUCTVERSION +([0-9]+), *([0-9]+), *([0-9]+), *([0-9]+)")
  message(FATAL_ERROR "res/Program.rc: no PRODUCTVERSION")
endif()
# Windows Installer compares three fields: a release raises one of them.
set(GK_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
if(NOT gk_rc MATCHES "VALUE \"ProductName\", \"([^\"]+)\"")
  message(FATAL_ERROR "res/Program.rc: no ProductName")
endif()
set(GK_PRODUCT_BASE_NAME "${CMAKE_MATCH_1}")

# Each edition keeps its upgrade code for ever: it is how a newer package
# finds the older one it replaces.
set(GK_UPGRADE_CODE_Alder E8C62481-D188-4BAB-A6E1-F25CF01B191A)
set(GK_UPGRADE_CODE_Birch C3CFA56C-ED84-4A73-AD8D-F83065911281)
set(GK_UPGRADE_CODE_Cedar 0556D773-4946-4F4D-A97D-428FDA5FA607)

# What every edition installs beside its program; gk13-verify when it is built.
set(GK_PACKAGE_FILES ${PROJECT_SOURCE_DIR}/res/VuvorizoDef.ini)
set(GK_PACKAGE_TARGETS "")
foreach(tool pelk-ledger gk13-export gk13-verify)
  if(TARGET ${tool})
    list(APPEND GK_PACKAGE_FILES $<TARGET_FILE:${tool}>)
    list(APPEND GK_PACKAGE_TARGETS ${tool})
  endif()
endforeach()

# The package's texts are Japanese: wixl writes them in the code page that
# WINDOWS_LANGUAGE names (932 for ja), and msibuild then marks the database as
# code page 932, so that every system reads them alike.
set(GK_CODEPAGE_IDT ${PROJECT_BINARY_DIR}/packaging/_ForceCodepage.idt)
file(WRITE ${GK_CODEPAGE_IDT} "\r\n\r\n932\t_ForceCodepage\r\n")

# gk_add_msi(EDITION VERSION OUTPUT): the package of an edition at a version
# (the tests build an older one to upgrade from). wixl takes its files from
# its working folder, so they are laid out there first.
function(gk_add_msi edition version output)
  set(GK_PROGRAM Pelk${edition}17ToGk13)
  set(GK_PRODUCT_NAME "${GK_PRODUCT_BASE_NAME} (${edition})")
  # The second shortcut opens the office window: every company at once.
  set(GK_OFFICE_NAME "減価償却データ一括出力 (${edition})")
  # The third opens a command prompt in the program's folder, for the tools.
  set(GK_PROMPT_NAME "コマンドプロンプト - 減価償却データ出力 (${edition})")
  set(GK_MANUFACTURER "Pelk Ledger")
  set(GK_PACKAGE_VERSION ${version})
  set(GK_UPGRADE_CODE ${GK_UPGRADE_CODE_${edition}})
  if(NOT GK_UPGRADE_CODE)
    message(FATAL_ERROR "no upgrade code for edition ${edition}")
  endif()
  # Derived, not random: the same version of an edition is the same product,
  # and a file keeps its component from one version to the next.
  string(UUID GK_PRODUCT_CODE NAMESPACE ${GK_UPGRADE_CODE} NAME "product ${version}" TYPE SHA1 UPPER)
  string(UUID GK_PROGRAM_COMPONENT NAMESPACE ${GK_UPGRADE_CODE} NAME "file ${GK_PROGRAM}.exe" TYPE SHA1 UPPER)
  set(GK_FILE_COMPONENTS "")
  set(GK_FILE_REFS "")
  set(n 0)
  foreach(file IN LISTS GK_PACKAGE_FILES)
    math(EXPR n "${n} + 1")
    if(file MATCHES "^\\$<TARGET_FILE:(.*)>$")
      set(name ${CMAKE_MATCH_1}.exe)
    else()
      get_filename_component(name ${file} NAME)
    endif()
    string(UUID guid NAMESPACE ${GK_UPGRADE_CODE} NAME "file ${name}" TYPE SHA1 UPPER)
    string(APPEND GK_FILE_COMPONENTS
      "          <Component Id=\"File${n}\" Guid=\"${guid}\" Win64=\"yes\">\n"
      "            <File Id=\"File${n}\" Name=\"${name}\" Source=\"${name}\" KeyPath=\"yes\"/>\n"
      "          </Component>\n")
    string(APPEND GK_FILE_REFS "      <ComponentRef Id=\"File${n}\"/>\n")
  endforeach()

  get_filename_component(stem ${output} NAME_WLE)
  set(wxs ${CMAKE_CURRENT_BINARY_DIR}/${stem}.wxs)
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${stem}.files)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/Product.wxs.in ${wxs} @ONLY)
  set(langs ${CMAKE_COMMAND} -E env WINDOWS_LANGUAGE=ja)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${GK_PROGRAM}> ${GK_PACKAGE_FILES} ${stage}/
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${langs} ${GK_WIXL} --arch x64 -o ${output}.tmp ${wxs}
    COMMAND ${langs} ${GK_MSIBUILD} ${output}.tmp -i ${GK_CODEPAGE_IDT}
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.tmp ${output}
    DEPENDS ${wxs} ${PROJECT_SOURCE_DIR}/res/VuvorizoDef.ini ${GK_PROGRAM} ${GK_PACKAGE_TARGETS}
    COMMENT "Windows Installer package ${stem}"
    VERBATIM)
endfunction()
