SELECT userid, login FROM LOGININFO
WHERE LOWER(userid) = LOWER(COALESCE(?, userid)) AND login >= ? AND login < ?
ORDER BY login
