# Qt's base module for win32-g++: Widgets and Test with the "windows" and "offscreen" platforms.
# Modules the program does not use are features turned off; tabletevent is off because Debian's
# tarball drops the wintab headers the Windows plugin would need for it. OpenGL, D-Bus, ICU and
# OpenSSL are not used either. zlib is mingw-w64's; png, jpeg, freetype, harfbuzz and pcre are the
# copies in Qt's tree.
cd "$BUILD"
"$SRC/configure" -prefix "$PREFIX" \
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
    -release -shared -opensource -confirm-license -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-ssl \
    -system-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent \
    -no-feature-printer -no-direct2d -no-feature-tabletevent -feature-testlib
make -j "$JOBS"
make install
