# libjpeg-turbo with its SIMD code (assembled by nasm); only the libjpeg API.
windows_cmake -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
