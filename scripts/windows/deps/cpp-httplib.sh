# cpp-httplib's full single header (Debian's binary package ships the split one, which needs its
# compiled library and pulls OpenSSL and brotli through pkg-config). On Windows it needs Winsock.
mkdir -p "$PREFIX/include" "$PREFIX/lib/pkgconfig"
cp "$SRC/httplib.h" "$PREFIX/include/"
version=$(sed -n 's/^#define CPPHTTPLIB_VERSION "\(.*\)"/\1/p' "$SRC/httplib.h")
cat > "$PREFIX/lib/pkgconfig/cpp-httplib.pc" <<PC
prefix=$PREFIX
includedir=\${prefix}/include

Name: cpp-httplib
Description: A C++ HTTP/HTTPS server and client library (header only)
Version: $version
Cflags: -I\${includedir}
Libs: -lws2_32
PC
