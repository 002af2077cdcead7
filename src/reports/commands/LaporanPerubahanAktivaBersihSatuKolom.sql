SELECT n.tanggal, n.bunga, n.deviden, n.sewa, n.labapelepasan, n.jumlahpendapataninvestasi,
       n.peningkataninvestasi, n.iurantambahan, n.iuranpemberikerja, n.iuranpeserta, n.jumlahiuran,
       n.pendapatanlainlain, n.danadaripensiunlain, n.jumlahpenambahan, n.bebaninvestasi, n.gajikaryawan,
       n.bebankantor, n.bebanjasapihakketiga, n.bebanpenyusutanaktiva, n.bebanoperasionallainnya,
       n.jumlahbebanoperasional, n.manfaatpensiun, n.bebanlainlain, n.pajakpenghasilan,
       n.danakepensiunlain, n.jumlahpengurangan, n.kenaikanaktivabersih, n.aktivabersihawaltahun,
       n.aktivabersihakhirtahun, n.pendapataninvestasilain, n.bebanoperasional
FROM PERUBAHANAKTIVABERSIH n
