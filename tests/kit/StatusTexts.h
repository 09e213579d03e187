#pragma once

#include <QString>

// The window's status line as the tests expect to read it. Written out here rather than taken from
// the window, so that a change of the window's texts fails a test.
inline const QString idle_status = QStringLiteral("数据状态: 未在更新数据, 数据更新进度: 0/0");

inline QString progressStatus(long long page, long long pages) {
    return QStringLiteral("数据状态: 正在在更新数据, 数据更新进度: %1/%2").arg(page).arg(pages);
}
