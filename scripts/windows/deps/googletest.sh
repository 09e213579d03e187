# GoogleTest and GoogleMock, static: the tests are the only users.
windows_cmake -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
