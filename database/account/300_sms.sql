-- SMS: messages with their recipients, the send log, each operator's SMS
-- settings and the phrase library.
--
-- Operator columns (OPID) carry no foreign key, as elsewhere: they record who
-- made the row. An operator's own settings row goes with the operator.

-- One row per message, sent, saved or received. KIND: 1 sent, 2 handed to the
-- gateway with a send time, 3 saved, 4 saved with a send time, 6 received and
-- read, 7 received and unread. ISTIME (a flag) marks a timed message, TIMER
-- its send time. SMGID is the gateway's id of the last recipient's message.
-- SENDNO: the sender's service number and extension (sent), the number the
-- message was sent to (received).
-- MESSAGETEXT (and MSG of the send log) in UTF8: a message may hold any
-- character.
CREATE SEQUENCE GEN_SMS_BOX;
INSERT INTO SYS_KEYGEN VALUES ('SMS_BOX', 'GEN_SMS_BOX', 'ID');
CREATE TABLE SMS_BOX (
  ID           INTEGER NOT NULL,
  MESSAGETEXT  VARCHAR(255) CHARACTER SET UTF8,
  TIMER        TIMESTAMP,
  CREATETIME   TIMESTAMP,
  SENDTIME     TIMESTAMP,
  OPID         INTEGER,
  UPDATETIME   TIMESTAMP,
  SMGID        NUMERIC(18, 0),
  CORPID       VARCHAR(16),
  STATUS       VARCHAR(64),
  KIND         SMALLINT,
  ISTIME       D_FLAG,
  USERCOUNT    INTEGER,
  SENDNO       VARCHAR(32),
  CONSTRAINT PK_SMS_BOX PRIMARY KEY (ID)
);
CREATE INDEX IX_SMS_BOX_OPID_KIND ON SMS_BOX (OPID, KIND);

-- The recipients of a message (for a received one: its sender), identified
-- by the message and the number. They go with their message, also when a
-- save moves the message to a new key.
CREATE TABLE SMS_BOXDETAIL (
  ID          INTEGER NOT NULL,
  NAME        VARCHAR(16),
  MOVENO      VARCHAR(16) NOT NULL,
  STATUSID    SMALLINT,
  STATUS      VARCHAR(64),
  CODE        VARCHAR(32),
  PERSONCODE  VARCHAR(32),
  CONSTRAINT PK_SMS_BOXDETAIL PRIMARY KEY (ID, MOVENO),
  CONSTRAINT FK_SMS_BOXDETAIL_BOX FOREIGN KEY (ID) REFERENCES SMS_BOX (ID)
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- One row per send attempt; LOGIID comes from GEN_SMS_SENDLOG (trigger
-- SMS_SENDLOG_BI). SENDNO stays empty.
CREATE SEQUENCE GEN_SMS_SENDLOG;
CREATE TABLE SMS_SENDLOG (
  LOGIID    INTEGER NOT NULL,
  OPID      INTEGER,
  SENDTIME  TIMESTAMP,
  MSG       VARCHAR(255) CHARACTER SET UTF8,
  RECNO     VARCHAR(32),
  SENDNO    VARCHAR(32),
  STATUS    VARCHAR(64),
  MSGID     NUMERIC(18, 0),
  STATUSID  SMALLINT,
  CONSTRAINT PK_SMS_SENDLOG PRIMARY KEY (LOGIID)
);
CREATE INDEX IX_SMS_SENDLOG_OPID ON SMS_SENDLOG (OPID);

SET TERM ^ ;
CREATE TRIGGER SMS_SENDLOG_BI FOR SMS_SENDLOG
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.LOGIID IS NULL) THEN
    NEW.LOGIID = GEN_ID(GEN_SMS_SENDLOG, 1);
END^
SET TERM ; ^

-- Each operator's SMS settings: signature, service number and extension
-- ("端口号"). SMSNUM is kept for the gateway's count and never written.
CREATE TABLE SMS_SIGN (
  OPID         INTEGER NOT NULL,
  SIGNNAME     VARCHAR(32),
  SERVERNO     VARCHAR(64),
  SUBSERVERNO  VARCHAR(16),
  SMSNUM       INTEGER,
  CONSTRAINT PK_SMS_SIGN PRIMARY KEY (OPID),
  CONSTRAINT FK_SMS_SIGN_OPER FOREIGN KEY (OPID) REFERENCES BAS_OPTER (OPID) ON DELETE CASCADE
);

-- The phrase library, read only. The program names the table with quotes:
-- "Bas_Message", mixed case. TYPE1 is the phrase group, the caption of the
-- compose window's button that lists it.
CREATE TABLE "Bas_Message" (
  ID           INTEGER NOT NULL,
  TYPE1        VARCHAR(64),
  MESSAGETEXT  VARCHAR(255),
  CONSTRAINT PK_BAS_MESSAGE PRIMARY KEY (ID)
);
CREATE INDEX IX_BAS_MESSAGE_TYPE1 ON "Bas_Message" (TYPE1);

COMMIT;

-- The phrases, of our own writing: at least one for every button of the
-- compose window's phrase tabs (the button's caption is the group).
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (1, '元旦节', '新年第一天，愿您的日子像新日历一样崭新，生意红红火火，家人平安喜乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (2, '元旦节', '辞旧迎新之际，感谢您一年来的信任与支持，祝您元旦快乐，万事顺意！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (3, '春节', '爆竹声声辞旧岁，欢欢喜喜过大年。祝您全家新春快乐，龙马精神，财源广进！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (4, '春节', '春节到，福气到，给您拜个早年：身体健康，生意兴隆，好运一整年！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (5, '元霄节', '月圆人圆事事圆，汤圆甜心也甜。元宵佳节，祝您阖家团圆，幸福美满！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (6, '元霄节', '赏花灯，猜灯谜，吃汤圆。愿您的日子像灯火一样明亮，元宵节快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (7, '情人节', '玫瑰代表我的心，短信载着我的情。情人节快乐，愿我们的每一天都甜甜蜜蜜！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (8, '情人节', '不求轰轰烈烈，只愿细水长流。今天是情人节，想对你说：有你真好！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (9, '妇女节', '三八妇女节到了，祝您青春常驻，笑容常在，工作顺心，生活美满！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (10, '妇女节', '您撑起了半边天，今天请好好歇一歇。祝您节日快乐，越来越美丽！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (11, '愚人节', '今天我要郑重告诉你一个秘密：你是我见过最聪明的人。别当真，今天是愚人节！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (12, '愚人节', '据说今天收到这条短信的人会走好运，转发十次更灵验。哈哈，愚人节快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (13, '清明节', '清明时节，春雨绵绵。缅怀先人之余，也请保重身体，出行注意安全。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (14, '清明节', '踏青赏春正当时，愿您在清明假期里放松心情，平安顺遂。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (15, '51劳动节', '劳动创造美好生活！五一劳动节到了，愿您忙里偷闲，好好休息，节日快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (16, '51劳动节', '辛苦了一年又一年，五一假期请放下工作，陪陪家人，享受阳光！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (17, '青年节', '五四青年节，愿您永远保持一颗年轻的心，敢想敢干，前程似锦！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (18, '青年节', '青春不是年龄，而是心态。青年节快乐，愿您朝气蓬勃，事业有成！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (19, '母亲节', '妈妈的爱是世上最温暖的港湾。母亲节到了，记得给妈妈一个拥抱！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (20, '母亲节', '岁月染白了她的头发，却从未减少她的牵挂。祝天下母亲健康长寿，节日快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (21, '父亲节', '父爱如山，沉默而厚重。父亲节到了，祝爸爸身体健康，笑口常开！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (22, '父亲节', '他很少说爱，却一直在身后撑着我们。父亲节快乐，愿天下父亲平安喜乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (23, '儿童节', '六一儿童节，愿您童心不老，快乐永远像孩子一样简单纯粹！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (24, '儿童节', '今天不谈工作，只谈糖果和气球。祝大朋友小朋友们儿童节快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (25, '端午节', '粽叶飘香，龙舟竞渡。端午节到了，祝您安康如意，吉祥满门！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (26, '端午节', '送您一只特别的粽子：里面包着健康、平安和好运，端午节快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (27, '七夕节', '鹊桥相会，情意绵绵。七夕节到了，愿有情人终成眷属，爱情甜蜜长久！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (28, '七夕节', '牛郎织女一年一会，我们却能天天相伴。七夕快乐，我的爱人！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (29, '中秋节', '月到中秋分外明，每逢佳节倍思亲。祝您中秋快乐，阖家团圆，幸福安康！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (30, '中秋节', '一轮明月寄相思，一块月饼表心意。中秋佳节，祝您花好月圆，事事顺心！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (31, '国庆节', '金秋十月，举国同庆。祝您国庆快乐，假期愉快，出行平安！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (32, '国庆节', '国庆长假到了，放下忙碌，约上家人朋友，好好享受美好时光吧！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (33, '教师节', '一支粉笔，两袖清风，三尺讲台，四季耕耘。老师，您辛苦了！教师节快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (34, '教师节', '感谢您的教诲与鼓励，让我一路走得更稳更远。祝老师身体健康，桃李满天下！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (35, '重阳节', '九九重阳，登高望远。祝您和家中长辈健康长寿，福如东海！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (36, '重阳节', '重阳节到了，别忘了给家里的老人打个电话，问一声安好。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (37, '感恩节', '感恩有您一路相伴，感谢您的信任与支持。感恩节快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (38, '感恩节', '心存感恩，处处都是温暖。谢谢您，愿您的生活充满阳光和喜悦！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (39, '圣诞节', '圣诞老人托我带个话：今年您表现很好，礼物是健康、快乐和好运！圣诞快乐！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (40, '圣诞节', '雪花飘飘，铃儿叮当，祝您圣诞快乐，平安夜平平安安！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (41, '纪念日', '今天是我们值得纪念的日子，谢谢你一直在我身边，以后的路我们一起走。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (42, '纪念日', '时光走得很快，回忆却很清晰。在这个特别的纪念日，祝我们永远幸福！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (43, '纪念日', '合作周年之际，感谢贵公司一路以来的支持，期待我们继续携手共进！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (44, '问候', '好久不见，最近一切都好吗？天气多变，注意添衣保暖，有空常联系！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (45, '问候', '忙碌之余，别忘了照顾好自己。一声问候，愿您今天心情愉快！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (46, '康复', '听说您身体不适，特发短信问候。好好休养，祝您早日康复！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (47, '康复', '病痛只是暂时的，好心情是最好的良药。盼您早日康复，重新活力满满！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (48, '感谢', '感谢您一直以来对我们的信任和支持，我们会继续用心做好每一单生意！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (49, '感谢', '您的帮助我一直记在心里，千言万语汇成一句：谢谢您！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (50, '道别', '山高水长，后会有期。无论走到哪里，都祝您一路顺风，前程似锦！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (51, '道别', '相聚的日子很短，美好的回忆很长。此去珍重，常联系！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (52, '道歉', '之前的事是我考虑不周，给您添麻烦了，真诚地向您说声对不起，请您谅解！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (53, '道歉', '对不起，是我的疏忽。我会认真改正，希望您能给我一个弥补的机会。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (54, '祝福', '祝您工作顺利，生意兴隆，身体健康，家庭幸福，天天都有好心情！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (55, '祝福', '愿好运常伴您左右，愿平安时刻在身边，祝您万事如意！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (56, '整蛊专家', '紧急通知：请立即放下手中的一切……好了，现在可以拿起来了。祝您开心！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (57, '整蛊专家', '请在三秒内对着手机微笑，否则手机会自动……好吧，其实什么也不会发生！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (58, '有色幽默', '黑色的夜，给了我黑色的眼睛，我却用它来看手机短信。哈哈，祝你笑口常开！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (59, '有色幽默', '据说红色招财，绿色护眼，黄色提神，我这条短信是彩色的：全都送给你！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (60, '俏皮俗语', '吃得是福，睡得是宝，笑一笑十年少。祝您天天开心，越活越年轻！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (61, '俏皮俗语', '钱不是万能的，但没钱是万万不能的。祝您财源滚滚，腰包鼓鼓！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (62, '天天情人节', '有你的每一天都是情人节，谢谢你让平凡的日子变得闪闪发光。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (63, '天天情人节', '不用等到二月十四，我每天都想对你说：我爱你！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (64, '老夫老妻', '吵吵闹闹几十年，最懂我的还是你。老伴，辛苦了，今晚我来做饭！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (65, '老夫老妻', '年轻时的甜言蜜语少了，唠叨却多了，因为我知道你会一直在。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (66, '分道扬镳', '缘分尽了，不必强求。感谢曾经的陪伴，愿你以后的路一切都好。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (67, '分道扬镳', '好聚好散，各自珍重。无论将来怎样，都祝你幸福。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (68, '经典对白', '甲：你相信一见钟情吗？乙：不信。甲：那我再从你面前走一遍。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (69, '经典对白', '问：世上最远的距离是什么？答：是你的手机就在手边，却没回我的短信。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (70, '粤语经典', '祝你身体健康，生意兴隆，恭喜发财，利是逗来！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (71, '粤语经典', '做人最紧要开心，唔好谂咁多，早啲休息啦！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (72, '沪语经典', '侬好！最近忙伐？有空一道吃吃饭，讲讲闲话。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (73, '沪语经典', '阿拉一道加油，日子会越过越好额！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (74, '谚语格言', '一年之计在于春，一日之计在于晨。祝您今天有个好开端！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (75, '谚语格言', '诚信为本，和气生财。愿我们的合作长长久久，共同发展！');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (76, '孔庙卖文', '子曰：吾日三省吾身，今日省得一事：许久未问候君矣。特此补上，君安否？');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (77, '孔庙卖文', '夫友者，雪中之炭，锦上之花也。得君为友，幸甚至哉，书此以谢。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (78, '对对对联', '上联：生意兴隆通四海；下联：财源茂盛达三江；横批：恭喜发财。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (79, '对对对联', '上联：一帆风顺年年好；下联：万事如意步步高；横批：吉星高照。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (80, '诗词歌赋', '春风十里送佳音，青山一程寄远心。相隔千里何足道，一条短信到君前。');
INSERT INTO "Bas_Message" (ID, TYPE1, MESSAGETEXT) VALUES (81, '诗词歌赋', '月挂梢头照客窗，清风入户带花香。遥知此夜君亦醒，一句安康寄远方。');

COMMIT;
