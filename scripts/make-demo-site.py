#!/usr/bin/env python3
"""Writes the demo copy of the succulent-encyclopedia website into resources/demo-site/.

The pages follow the real site's markup closely enough for the crawler to read them unchanged:
list pages under duorou/list_1_K.html, one detail page per plant under duorou/html/NNN.html, and
pictures under uploads/NNN.jpg (drawn by scripts/draw-demo-pictures.py, not by this script).
Pages are stored GBK-encoded, as the real site serves them. Links are absolute and start with the
placeholder {{SITE}}, which Halvorin-demo-site replaces with its own address when serving, because
the crawler follows the list pages' URLs as they are.

The plants are a table below; edit it and run this script again from the project root.
"""
import html
import pathlib
import sys

SITE = "{{SITE}}"
PER_PAGE = 8
SITE_NAME = "多肉百科演示站"

# Ratings run from 1 to 5. The page shows each as an icon whose file name carries the number, and
# the crawler turns that number into a row of stars, suns or drops.
COLUMNS = ("id", "title", "propagation", "ease", "season", "temperature", "sun", "water",
           "sun_note", "water_note", "summary", "genus", "species", "scientific")

PLANTS = [
    (101, "熊童子", "扦插（叶插较难）", 3, "春秋型", (5, 30), 4, 2,
     "喜充足柔和的阳光，光照够时叶端的“爪子”会泛红；夏季需遮阴通风。",
     "生长期见干见湿，夏季高温时少浇水，冬季低于5℃时保持盆土干燥。",
     "叶片肥厚对生，密被短绒毛，叶端有几枚红褐色的齿，形似小熊的脚掌。",
     "景天科银波锦属", "熊童子", "Cotyledon tomentosa"),
    (102, "玉露", "分株、叶插、播种", 3, "春秋型", (10, 25), 2, 3,
     "喜明亮的散射光，忌强光直射，光照过强时叶片会变红褐、失去透亮感。",
     "春秋生长期保持盆土微湿，夏季半休眠时减少浇水，并注意通风。",
     "叶片肉质饱满，顶端有透明的“窗”，窗上有深色纹路，株形小巧。",
     "阿福花科十二卷属", "玉露", "Haworthia cooperi"),
    (103, "桃美人", "叶插、砍头", 4, "春秋型", (5, 30), 5, 2,
     "喜充足光照，光照好、温差大时叶片呈粉红至粉紫色。",
     "耐旱，盆土干透再浇；叶面有白粉，浇水时避免淋到叶片。",
     "叶片肥厚呈卵圆形，表面覆有白粉，排列成松散的莲座状。",
     "景天科厚叶草属", "桃美人", "Pachyphytum 'Momobijin'"),
    (104, "虹之玉", "叶插、扦插", 5, "春秋型", (5, 30), 5, 2,
     "喜阳光，光照充足且有温差时叶片由绿转红，光照不足易徒长。",
     "耐旱，见干见湿；夏季高温时少浇水，避免盆土长期潮湿。",
     "叶片呈小豆形，光亮饱满，簇生于茎顶，容易长成一丛。",
     "景天科景天属", "虹之玉", "Sedum rubrotinctum"),
    (105, "黑王子", "叶插、分株、砍头", 4, "春秋型", (5, 30), 5, 2,
     "需要充足光照才能保持紫黑的叶色，光照不足时叶色变绿、株形松散。",
     "生长期见干见湿，浇水时避免叶心积水，夏季适当控水。",
     "叶片排列成莲座状，叶色紫黑，花为红色。",
     "景天科拟石莲花属", "黑王子", "Echeveria 'Black Prince'"),
    (106, "生石花", "播种、分株", 2, "冬型", (10, 25), 4, 1,
     "生长期给予充足光照；夏季休眠时需遮阴、加强通风。",
     "需水很少，蜕皮期间停止浇水，夏季休眠时基本断水。",
     "每株由一对肉质叶组成，顶面有花纹，形似卵石，每年蜕皮一次。",
     "番杏科生石花属", "生石花", "Lithops spp."),
    (107, "观音莲", "分株", 4, "春秋型", (-5, 28), 4, 2,
     "喜光，光照充足时叶尖的紫红色更明显；夏季需适当遮阴。",
     "耐旱，盆土干透后再浇透；夏季高温时控水并注意通风。",
     "叶片排列成莲座状，叶尖带紫红色，常在走茎顶端长出小株。",
     "景天科长生草属", "观音莲", "Sempervivum tectorum"),
    (108, "条纹十二卷", "分株", 5, "春秋型", (10, 30), 3, 2,
     "喜半阴和散射光，能耐一定的阳光，夏季强光时需遮阴。",
     "耐旱，盆土干了再浇；冬季低温时保持盆土偏干。",
     "叶片三角状披针形，背面有横向排列的白色疣点，十分耐养；旧归十二卷属。",
     "阿福花科蛇尾兰属", "条纹十二卷", "Haworthiopsis attenuata"),
    (109, "乙女心", "扦插、叶插", 4, "春秋型", (5, 30), 5, 2,
     "喜充足光照，光照强、温差大时叶尖变红；光照不足易徒长。",
     "耐旱怕涝，见干见湿；夏季高温时少浇水。",
     "叶片圆柱形，簇生于枝顶，叶尖常带红晕，老株会长出枝干。",
     "景天科景天属", "乙女心", "Sedum pachyphyllum"),
    (110, "吉娃莲", "叶插、分株", 3, "春秋型", (5, 30), 5, 2,
     "喜充足光照，光照好时叶尖呈鲜艳的红色，株形紧凑。",
     "见干见湿，浇水避免淋到叶面和叶心，夏季控水防烂。",
     "叶片短而厚，蓝绿色覆有白粉，叶尖红色，莲座株形紧凑。",
     "景天科拟石莲花属", "吉娃莲", "Echeveria chihuahuensis"),
    (111, "库拉索芦荟/翠叶芦荟", "分株", 5, "夏型", (15, 35), 4, 2,
     "喜光，也耐半阴；夏季强光下叶片可能发红发黄，可适当遮阴。",
     "较耐旱，盆土干透后浇透；冬季减少浇水，温度不宜低于5℃。",
     "叶片肥厚呈长披针形，边缘有疏齿，叶肉中含透明的胶质。",
     "阿福花科芦荟属", "库拉索芦荟", "Aloe vera"),
    (112, "仙人球", "分株、嫁接、播种", 5, "夏型", (10, 35), 5, 1,
     "喜强光，全日照下球体健壮、刺色鲜亮。",
     "非常耐旱，生长期盆土干透再浇，冬季休眠时基本断水。",
     "球体有纵棱，棱上生刺座，能开出喇叭状的大花，基部常长出仔球。",
     "仙人掌科仙人球属", "仙人球", "Echinopsis spp."),
    (113, "金琥", "播种、嫁接", 4, "夏型", (10, 35), 5, 2,
     "喜阳光充足，光照充足时刺色金黄；夏季正午可稍遮阴，防止晒伤。",
     "生长期盆土干透再浇透，冬季低温时保持盆土干燥。",
     "球体圆形，棱上密生金黄色硬刺，生长缓慢，球顶有黄色绒毛。",
     "仙人掌科金琥属", "金琥", "Echinocactus grusonii"),
    (114, "玉扇", "分株、叶插、根插", 2, "春秋型", (10, 25), 2, 2,
     "喜散射光，忌强光直射；光照太弱时叶片会变长、株形散乱。",
     "生长期盆土干了再浇，夏季休眠时少浇水；根系粗壮，盆土宜疏松透气。",
     "叶片直立排成两列，呈扇形，叶顶截形，有透明的“窗”。",
     "阿福花科十二卷属", "玉扇", "Haworthia truncata"),
    (115, "姬秋丽", "叶插、扦插", 5, "春秋型", (5, 30), 5, 2,
     "喜光，光照充足时叶片呈粉色，略带光泽。",
     "耐旱，见干见湿，夏季高温时控水。",
     "叶片小而圆润，排成小莲座，容易群生，掉落的叶片易长出新株。",
     "景天科风车草属", "姬秋丽", "Graptopetalum mendozae"),
    (116, "火祭", "扦插、分株", 5, "春秋型", (5, 30), 5, 2,
     "喜充足阳光，低温强光下叶片转为鲜红色，光照不足时为绿色。",
     "耐旱，见干见湿；夏季高温时控水并注意通风。",
     "叶片交互对生，排列紧密成四列，株形似层叠的火焰。",
     "景天科青锁龙属", "火祭", "Crassula capitella 'Campfire'"),
    (117, "筒叶花月", "扦插", 5, "春秋型", (5, 32), 4, 2,
     "喜光，光照充足时叶片顶端凹口的边缘会变红。",
     "耐旱，盆土干透再浇，冬季减少浇水。",
     "叶片呈筒状，顶端截形且略凹陷，株形似小灌木。",
     "景天科青锁龙属", "筒叶花月", "Crassula ovata 'Gollum'"),
    (118, "落地生根", "叶插", 5, "夏型", (10, 35), 4, 3,
     "喜光，也耐半阴；光照充足时株形更紧凑。",
     "生长期可适当多浇水，盆土干了再浇，冬季减少浇水。",
     "叶片肉质，边缘有圆齿，叶片落地后，齿缺处能长出带根的小植株。",
     "景天科伽蓝菜属", "落地生根", "Kalanchoe pinnata"),
    (119, "长寿花", "扦插", 5, "春秋型", (10, 28), 4, 3,
     "短日照植物，秋冬季每天光照少于约12小时有利于形成花芽；平时喜充足光照。",
     "喜湿润但怕积水，盆土表面干了再浇；花期保持盆土微湿。",
     "叶片肉质对生，边缘有钝齿，冬春开花，花色有红、橙、黄、粉等。",
     "景天科伽蓝菜属", "长寿花", "Kalanchoe blossfeldiana"),
    (120, "白牡丹", "叶插、砍头", 5, "春秋型", (5, 30), 5, 2,
     "喜充足光照，光照好时叶片呈灰白色，叶尖略带粉红。",
     "耐旱，见干见湿，避免叶心积水。",
     "叶片肥厚呈倒卵形，覆有白粉，莲座株形，是常见的入门品种。",
     "景天科风车石莲属", "白牡丹", "×Graptoveria 'Titubans'"),
    (121, "蓝石莲", "叶插、分株", 4, "春秋型", (5, 30), 5, 2,
     "喜光，光照充足时叶片呈蓝白色，叶缘可能泛粉。",
     "见干见湿，夏季高温时控水，避免叶心积水。",
     "叶片宽匙形，蓝灰色覆有白粉，排成规整的莲座。",
     "景天科拟石莲花属", "蓝石莲", "Echeveria peacockii"),
    (122, "千代田之松", "叶插、扦插", 4, "春秋型", (5, 30), 5, 2,
     "喜光，光照充足时株形紧凑，叶片上的线纹更清晰。",
     "耐旱，盆土干透再浇；夏季高温时控水。",
     "叶片肥厚，有明显的棱，棱边呈浅色线纹，叶尖较尖。",
     "景天科厚叶草属", "千代田之松", "Pachyphytum compactum"),
    (123, "静夜", "叶插、分株", 3, "春秋型", (5, 28), 5, 2,
     "喜充足光照，光照好时叶尖呈红色；夏季怕闷热，需遮阴通风。",
     "生长期见干见湿，夏季高温时严格控水。",
     "小型莲座，叶片淡绿色覆白粉，叶尖红色，成株易群生。",
     "景天科拟石莲花属", "静夜", "Echeveria derenbergii"),
    (124, "子持莲华", "分株", 4, "春秋型", (-5, 28), 4, 2,
     "喜光，光照充足时小莲座紧凑；夏季需遮阴。",
     "耐旱，见干见湿，夏季高温时少浇水。",
     "叶片蓝绿色，排成小莲座，叶腋抽出走茎，顶端长出小株；开花后母株会枯萎。",
     "景天科瓦松属", "子持莲华", "Orostachys boehmeri"),
]


def text(value):
    return html.escape(value, quote=False)


def attr(value):
    return html.escape(value, quote=True)


def detail_url(plant):
    return f"{SITE}/duorou/html/{plant['id']}.html"


def picture_url(plant):
    return f"{SITE}/uploads/{plant['id']}.jpg"


def list_url(page):
    return f"{SITE}/duorou/list_1_{page}.html"


def head(title):
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"gbk\">\n"
            f"<title>{text(title)}</title>\n</head>\n<body>\n"
            f"<div class=\"header\"><div class=\"logo\"><a href=\"{SITE}/\">{SITE_NAME}</a></div>\n"
            f"<ul class=\"nav\"><li><a href=\"{SITE}/\">首页</a></li>"
            f"<li class=\"on\"><a href=\"{list_url(1)}\">多肉图鉴</a></li></ul></div>\n")


FOOT = ("<div class=\"footer\">本站为演示站，文字与图片均为项目自行编写和绘制，仅供参考。</div>\n"
        "</body>\n</html>\n")


def list_item(plant):
    title = attr(plant["title"])
    return (f"<li><span class=\"tImgUlImg\"><a href=\"{detail_url(plant)}\" title=\"{title}\">"
            f"<img src=\"{picture_url(plant)}\" alt=\"\"></a></span>"
            f"<span class=\"tImgUlTit\"><a href=\"{detail_url(plant)}\">"
            f"{text(plant['title'])}</a></span>"
            f"<span class=\"tImgUlInfo\">{text(plant['genus'])}</span></li>\n")


def pager(page, pages):
    def link(target, label):
        return f"<li><a href=\"list_1_{target}.html\">{label}</a></li>"

    items = [link(1, "首页"), link(max(page - 1, 1), "上一页")]
    for k in range(1, pages + 1):
        items.append(f"<li class=\"thisclass\">{k}</li>" if k == page else link(k, str(k)))
    items += [link(min(page + 1, pages), "下一页"), link(pages, "末页")]
    items.append(f"<li><span class=\"pageinfo\">共 <strong>{pages}</strong> 页</span></li>")
    return "<div class=\"pages\"><ul>\n" + "\n".join(items) + "\n</ul></div>\n"


def list_page(page, pages, plants):
    return (head(f"多肉图鉴_第{page}页 - {SITE_NAME}")
            + "<div class=\"main\">\n"
            + f"<div class=\"place\">当前位置：<a href=\"{SITE}/\">首页</a> &gt; 多肉图鉴</div>\n"
            + "<ul class=\"tImgUl\">\n" + "".join(list_item(p) for p in plants) + "</ul>\n"
            + pager(page, pages) + "</div>\n" + FOOT)


def rating_icon(prefix, count):
    return f"<img src=\"/images/{prefix}{count}.gif\" alt=\"\">"


def temperature(low, high):
    # The real site pads the range with blanks; the crawler strips them.
    return f" {low} - {high} ℃ "


def care_table(plant):
    rows = [
        ("<th colspan=\"4\">养护信息</th>",),
        ("繁殖方式", text(plant["propagation"]), "易活度", rating_icon("x", plant["ease"])),
        ("生长季节", text(plant["season"]), "适宜温度", temperature(*plant["temperature"])),
        ("光照", rating_icon("", plant["sun"]), "浇水量", rating_icon("s", plant["water"])),
    ]
    lines = ["<table class=\"tTable\">"]
    for row in rows:
        cells = row[0] if len(row) == 1 else "".join(f"<td>{cell}</td>" for cell in row)
        lines.append(f"<tr>{cells}</tr>")
    lines.append("</table>")
    return "\n".join(lines) + "\n"


def text_blocks(plant):
    # Each block keeps its value as the first text of its span or of the div itself, with no
    # whitespace before it, because the crawler takes that first text as it stands.
    blocks = [
        f"<em>光照说明：</em><span>{text(plant['sun_note'])}</span>",
        f"<em>浇水说明：</em><span>{text(plant['water_note'])}</span>",
        f"<em>简介：</em><span>{text(plant['summary'])}</span>",
        f"<em>科属：</em>{text(plant['genus'])}",
        f"<em>中文种名：</em>{text(plant['species'])}",
        f"<em>学名：</em>{text(plant['scientific'])}",
    ]
    return "".join(f"<div class=\"pt5\">{block}</div>\n" for block in blocks)


def detail_page(plant, page):
    name = text(plant["title"])
    return (head(f"{plant['title']}_多肉图鉴 - {SITE_NAME}")
            + "<div class=\"main\">\n<div class=\"cbLeft\">\n"
            + f"<div class=\"place\">当前位置：<a href=\"{SITE}/\">首页</a> &gt; "
            + f"<a href=\"{list_url(page)}\">多肉图鉴</a> &gt; {name}</div>\n"
            + f"<div class=\"cbImg\"><img src=\"{picture_url(plant)}\" "
            + f"alt=\"{attr(plant['title'])}\"></div>\n"
            + "</div>\n<div class=\"cbRight\">\n<div class=\"mainBox\">\n"
            + f"<div class=\"cbTitle\"><h1>{name}</h1></div>\n"
            + "<div class=\"cbInfo\">\n" + care_table(plant)
            + "<div class=\"cbTip\">图标越多，表示越容易养活、越喜光、需水越多。</div>\n"
            + "</div>\n</div>\n<div class=\"cbText\">\n" + text_blocks(plant) + "</div>\n"
            + "</div>\n</div>\n" + FOOT)


def encode(page):
    data = page.encode("gbk")  # raises on any character GBK lacks
    # A GBK trail byte can equal an ASCII byte, so make sure no placeholder was created or lost.
    if data.count(SITE.encode("ascii")) != page.count(SITE):
        raise ValueError("placeholder garbled by GBK encoding")
    return data


def write(path, page):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(encode(page))


def main(root):
    plants = [dict(zip(COLUMNS, row)) for row in PLANTS]
    pages = (len(plants) + PER_PAGE - 1) // PER_PAGE
    for index, plant in enumerate(plants):
        page = index // PER_PAGE + 1
        write(root / "duorou" / "html" / f"{plant['id']}.html", detail_page(plant, page))
    for page in range(1, pages + 1):
        chunk = plants[(page - 1) * PER_PAGE:page * PER_PAGE]
        write(root / "duorou" / f"list_1_{page}.html", list_page(page, pages, chunk))


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/demo-site"))
