SELECT kelompokakun, keterangan, standarsaldo, akundari, akunsampai, jenisakun FROM KELOMPOKAKUN WHERE (kelompokakun >= ?) AND (kelompokakun <= ?) ORDER BY kelompokakun
