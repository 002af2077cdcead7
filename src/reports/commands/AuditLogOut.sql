SELECT userid, logout FROM LOGOUTINFO
WHERE LOWER(userid) = LOWER(COALESCE(?, userid)) AND logout >= ? AND logout < ?
ORDER BY logout
