# cmake -DDIST_DIR=... -DPACKAGES=a;b;... -P dist.cmake: puts the packages into
# DIST_DIR in place of those of any earlier version, and touches nothing else
# there (the layout of `cmake --install ... --prefix dist/windows` stays).
file(GLOB earlier ${DIST_DIR}/Pelk*17ToGk13-*.msi ${DIST_DIR}/Pelk*17ToGk13-*.zip)
if(earlier)
  file(REMOVE ${earlier})
endif()
file(COPY ${PACKAGES} DESTINATION ${DIST_DIR})
