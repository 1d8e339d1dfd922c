#include "Vocabulary.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace scenes {
namespace {

QList<ItemRow> sameWords(const QStringList &words)
{
    QList<ItemRow> rows;
    for (const QString &w : words)
        rows.append({w, w, false});
    return rows;
}

} // namespace

const SceneVocabulary &animals()
{
    static const SceneVocabulary v = [] {
        SceneVocabulary s{ScreenId::Form2, 0, 1, false, {}};
        s.items = {
            {u"老虎"_s, u"老虎"_s, true},
            {u"狮子"_s, u"狮子"_s, true},
            // The leopard is shown with the cheetah's pictures.
            {u"豹子"_s, u"猎豹"_s, false},
        };
        s.items += sameWords({u"黑熊"_s, u"长颈鹿"_s, u"蜗牛"_s, u"猴子"_s, u"老鹰"_s, u"海龟"_s,
                              u"鸭子"_s, u"骆驼"_s, u"熊猫"_s, u"松鼠"_s, u"猫头鹰"_s, u"斑马"_s,
                              u"鲸鱼"_s, u"鹦鹉"_s, u"梅花鹿"_s, u"海豚"_s, u"蜜蜂"_s, u"蝴蝶"_s,
                              u"鸵鸟"_s, u"鲨鱼"_s, u"蚂蚁"_s, u"企鹅"_s});
        return s;
    }();
    return v;
}

const SceneVocabulary &plants()
{
    static const SceneVocabulary v{
        ScreenId::Form3, 1, 2, true,
        sameWords({u"葡萄"_s, u"小麦"_s, u"玉米"_s, u"稻谷"_s, u"西红柿"_s, u"玫瑰"_s, u"南瓜"_s,
                   u"苹果"_s, u"葫芦"_s, u"西瓜"_s, u"辣椒"_s, u"香蕉"_s, u"樱桃"_s, u"菊花"_s,
                   u"花生"_s, u"黄瓜"_s, u"蘑菇"_s, u"荷花"_s, u"草莓"_s, u"白菜"_s})};
    return v;
}

const SceneVocabulary &manMadeObjects()
{
    static const SceneVocabulary v{
        ScreenId::form4, 2, 3, false,
        sameWords({u"轮船"_s, u"坦克"_s, u"直升飞机"_s, u"小汽车"_s, u"小木船"_s, u"石拱桥"_s,
                   u"长城"_s, u"战斗机"_s, u"摩托车"_s, u"手枪"_s, u"窗户"_s, u"木门"_s,
                   u"蜡烛"_s, u"肉包子"_s, u"风车"_s, u"航空母舰"_s, u"火箭"_s, u"雨伞"_s,
                   u"照相机"_s, u"热气球"_s})};
    return v;
}

const QList<const SceneVocabulary *> &allScenes()
{
    static const QList<const SceneVocabulary *> all{&animals(), &plants(), &manMadeObjects()};
    return all;
}

} // namespace scenes
