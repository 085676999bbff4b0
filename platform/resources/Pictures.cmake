# Assembling the pictures of the resource modules at configure time.
#
# Every picture ends up under ${MERCAT_PICTURES_DIR}/<module>/<kind folder>/<NAME>.<suffix>,
# the layout the resource modules are searched in (strips/, icons/, bitmaps/, gifs/). Toolbar
# strips and button bitmaps are made from the glyphs in glyphs/ (one 24 by 24 SVG each, drawn
# with plain shapes and no ids, so that several fit into one strip); whole pictures are copied
# from the module's own folder. A changed source re-runs the configuration.

set(MERCAT_PICTURES_DIR ${CMAKE_CURRENT_BINARY_DIR}/pictures)
set(MERCAT_GLYPHS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/glyphs)

function(_mercat_picture_write module relative content)
  set(target ${MERCAT_PICTURES_DIR}/${module}/${relative})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/pictures-scratch/${module}/${relative})
  file(WRITE ${scratch} "${content}")
  get_filename_component(folder ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${scratch} ${target} ONLY_IF_DIFFERENT)
  set_property(GLOBAL APPEND PROPERTY MERCAT_PICTURES_${module} ${relative})
endfunction()

# The drawing inside a glyph's <svg> element.
function(_mercat_glyph_body glyph out)
  set(source ${MERCAT_GLYPHS_DIR}/${glyph}.svg)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "No glyph ${glyph} (${source})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "^.*<svg[^>]*>" "" text "${text}")
  string(REGEX REPLACE "</svg>.*$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# mercat_picture_strip(<module> <NAME> <glyph>...): a strip of the glyphs in that order.
function(mercat_picture_strip module name)
  set(body "")
  set(index 0)
  foreach(glyph ${ARGN})
    _mercat_glyph_body(${glyph} drawing)
    math(EXPR x "${index} * 24")
    string(APPEND body "  <g transform=\"translate(${x},0)\"><!-- ${index}: ${glyph} -->${drawing}</g>\n")
    math(EXPR index "${index} + 1")
  endforeach()
  math(EXPR width "${index} * 24")
  set(content "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"${width}\" height=\"24\" viewBox=\"0 0 ${width} 24\">\n${body}</svg>\n")
  _mercat_picture_write(${module} strips/${name}.svg "${content}")
endfunction()

# mercat_picture_glyph(<module> <kind folder> <NAME> <glyph>): one glyph as a picture.
function(mercat_picture_glyph module folder name glyph)
  _mercat_glyph_body(${glyph} drawing)
  set(content "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><!-- ${glyph} -->${drawing}</svg>\n")
  _mercat_picture_write(${module} ${folder}/${name}.svg "${content}")
endfunction()

# mercat_picture_files(<module>): every picture of the folder <module>/ in this source folder,
# kept at its place (<module>/icons/MANS.svg becomes icons/MANS.svg of the module).
function(mercat_picture_files module)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${module}
    CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*)
  list(SORT sources)
  foreach(relative ${sources})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${module}/${relative})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    set(target ${MERCAT_PICTURES_DIR}/${module}/${relative})
    get_filename_component(folder ${target} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${source} ${target} ONLY_IF_DIFFERENT)
    set_property(GLOBAL APPEND PROPERTY MERCAT_PICTURES_${module} ${relative})
  endforeach()
endfunction()

# mercat_pictures_qrc(<module> <qrc file>): a resource collection file of the module's
# pictures, paths relative to the module's root.
function(mercat_pictures_qrc module qrc)
  get_property(pictures GLOBAL PROPERTY MERCAT_PICTURES_${module})
  set(content "<RCC>\n  <qresource prefix=\"/\">\n")
  foreach(relative ${pictures})
    string(APPEND content "    <file alias=\"${relative}\">${MERCAT_PICTURES_DIR}/${module}/${relative}</file>\n")
  endforeach()
  string(APPEND content "  </qresource>\n</RCC>\n")
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/pictures-scratch/${module}.qrc)
  file(WRITE ${scratch} "${content}")
  file(COPY_FILE ${scratch} ${qrc} ONLY_IF_DIFFERENT)
endfunction()
