#include "BenchSite.h"

#include "Files.h"
#include "entrystore/EntryFiles.h"
#include "entrystore/RecordCodec.h"

namespace fs = std::filesystem;

using entrystore::encodeRecord;
using entrystore::EntryRecord;

void BenchSite::addEntry(const std::string& name, std::string_view picture_bytes) const {
    const fs::path entry = dataDir() / fs::u8path(name);
    fs::create_directories(entry);
    writeFile(entry / entrystore::picture_file_name, picture_bytes);
    writeFile(entry / entrystore::record_file_name, encodeRecord(chineseRecord(name)));
}

EntryRecord chineseRecord(const std::string& name) {
    return {name,
            "http://127.0.0.1/uploads/allimg/160301/1-160301100010.jpg",
            {"繁殖: 叶插、砍头", "易活度: ⭐⭐⭐⭐", "季节: 夏型种", "温度: 5～35℃", "日照: ☀☀☀☀",
             "浇水量: 💧💧", "日照说明: 喜欢阳光充足的环境，夏季高温时适当遮阴，避免暴晒",
             "浇水说明: 生长期保持盆土微湿，干透浇透，冬季减少浇水保持干燥",
             "大类/属: 景天科拟石莲花属", "中文种名: " + name, "英文学名: Echeveria 'Lola'"}};
}
