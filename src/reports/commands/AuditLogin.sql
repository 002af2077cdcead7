SELECT userid, login FROM LOGININFO
WHERE useridkey = COALESCE(?, useridkey) AND login >= ? AND login < ?
ORDER BY login
