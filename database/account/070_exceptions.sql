-- Errors that procedures and triggers raise (SQL code -836). The program
-- shows the message text, so it is written for the operator.

CREATE EXCEPTION E_NO_KEY_COUNTER '没有为该表设置键值计数器';
CREATE EXCEPTION E_TREE_CYCLE '上级节点不能是节点本身或它的下级节点';

COMMIT;
