SELECT n.tanggal, n.bunga, n.deviden, n.sewa, n.jumlahpendapataninvestasi, n.biayasuratberharga,
       n.biayatanahdanbangunan, n.biayapenyusutangedung, n.biayamanajerinvestasi, n.biayainvestasilainnya,
       n.jumlahbebaninvestasi, n.hasilusahainvestasi, n.gajikaryawan, n.biayakantor,
       n.biayapenyusutanaktiva, n.biayajasapihakketiga, n.biayaoperasionallainnya,
       n.jumlahbebanoperasional, n.labapenjualanaktiva, n.labaaktivalainnya, n.pendapatanbebanlainlain,
       n.jumlahpendapatanlainlain, n.hasilusahasebelumpajak, n.pajakpenghasilan, n.hasilusahasesudahpajak,
       n.pendapatanlainlain, n.bebanlainlain, n.labarugipenjualan, n.pendapataninvestasilain,
       n.bebanpemeliharaan, n.bungaiuran
FROM LAPORANHASILUSAHA n
