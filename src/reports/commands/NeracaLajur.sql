SELECT nomorakun, namaakun, standarsaldo, awaldebet, awalkredit, saldoawal, mutasidebet, mutasikredit, mutasi, saldo, saldodebet, saldokredit FROM NERACALAJUR ORDER BY nomorakun
